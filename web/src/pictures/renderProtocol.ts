// The messages between the page and its picture workers.
import type { PictureView } from '../core';

export interface RenderRequest {
    job: number;
    view: PictureView;
    rowBegin: number;
    rowEnd: number;
    /** The page's decimal separator; a worker's module starts with its own. */
    separator: '.' | ',';
}

/** Each block comes back with the time it took, so the pool can size the next. */
export type RenderReply =
    | { job: number; rowBegin: number; rowEnd: number; ms: number; rgba: Uint8ClampedArray }
    | { job: number; rowBegin: number; rowEnd: number; ms: number; error: string };
