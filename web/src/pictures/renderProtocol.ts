// The messages between the page and its picture workers. A worker opens a
// picture in its module at a job's first rows and keeps it for the job's
// further blocks, until the page says the job is dropped.
import type { PictureView } from '../core';

export interface RowsRequest {
    job: number;
    /** The coarse picture (0) or the picture itself (1): each is a picture of its own. */
    phase: number;
    view: PictureView;
    rowBegin: number;
    rowEnd: number;
    /** The page's decimal separator; a worker's module starts with its own. */
    separator: '.' | ',';
}

/** The job is done or dropped: its pictures are closed. */
export interface CloseRequest { job: number; close: true }

export type RenderRequest = RowsRequest | CloseRequest;

/** Each block comes back with the time it took, so the pool can size the next. */
export type RenderReply =
    | { job: number; rowBegin: number; rowEnd: number; ms: number; rgba: Uint8ClampedArray }
    | { job: number; rowBegin: number; rowEnd: number; ms: number; error: string };
