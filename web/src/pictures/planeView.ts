// Which part of a plane a panel shows: the overview (a frame fitted into the
// panel, whatever its size) or a centre and a width as number texts. A zoom
// or a pan takes its new centre from the module's pixel texts, so the centre
// is always a text a click could have written.
import type { Core } from '../core';
import { numberText, numberValue } from './numberText';

export interface PlaneState { overview: boolean; centerRe: string; centerIm: string; width: string }
export interface Frame { left: number; right: number; bottom: number; top: number }
export interface ViewTexts { centerRe: string; centerIm: string; width: string; columns: number; rows: number }

/** The Mandelbrot set's frame; the c-plane's overview where a coarse look finds nothing better. */
export const CLASSIC_C: Frame = { left: -2.2, right: 0.8, bottom: -1.5, top: 1.5 };
/** The z-plane always holds the circle |z| = 2. */
export const OVERVIEW_Z: Frame = { left: -2.2, right: 2.2, bottom: -2.2, top: 2.2 };

export const OVERVIEW: PlaneState = { overview: true, centerRe: '', centerIm: '', width: '' };

export function viewOf(state: PlaneState, frame: Frame, columns: number, rows: number, sep: '.' | ','): ViewTexts {
    if (!state.overview) return { centerRe: state.centerRe, centerIm: state.centerIm, width: state.width, columns, rows };
    const pixel = Math.max((frame.right - frame.left) / columns, (frame.top - frame.bottom) / rows);
    return { centerRe: numberText((frame.left + frame.right) / 2, sep), centerIm: numberText((frame.bottom + frame.top) / 2, sep),
             width: numberText(pixel * columns, sep), columns, rows };
}

/**
 * The texts of the pixel centre nearest to panel point (x, y), which may lie
 * outside the panel by up to its size: a grid three times as large with the
 * same pixels. Its side is odd where the panel's is even, so the current
 * centre is among its pixel centres.
 */
export function pointTexts(core: Core, view: ViewTexts, x: number, y: number, sep: '.' | ','):
    { re: string; im: string } | null {
    const columns = 3 * view.columns + (view.columns % 2 === 0 ? 1 : 0);
    const rows = 3 * view.rows + (view.rows % 2 === 0 ? 1 : 0);
    const width = numberValue(view.width, sep);
    if (!(width > 0)) return null;
    const wide = { ...view, width: numberText((width * columns) / view.columns, sep), columns, rows };
    const column = Math.min(columns - 1, Math.max(0, Math.floor(x + (columns - view.columns) / 2)));
    const row = Math.min(rows - 1, Math.max(0, Math.floor(y + (rows - view.rows) / 2)));
    const texts = core.pixelTexts(wide, column, row);
    return 'error' in texts ? null : texts;
}

/** Whether the module can make the pixel texts of this view (not too deep, not too far out). */
export function gridPossible(core: Core, view: ViewTexts): boolean {
    return !('error' in core.pixelTexts(view, 0, 0));
}

/** Zoomed by `factor` (> 1 enlarges) about panel point (x, y); null where the grid cannot follow. */
export function zoomed(core: Core, view: ViewTexts, factor: number, x: number, y: number, sep: '.' | ','):
    PlaneState | null {
    const width = numberValue(view.width, sep);
    const centre = pointTexts(core, view, x + (view.columns / 2 - x) / factor, y + (view.rows / 2 - y) / factor, sep);
    if (!centre || !(width > 0)) return null;
    const next = { overview: false, centerRe: centre.re, centerIm: centre.im, width: numberText(width / factor, sep) };
    return gridPossible(core, { ...next, columns: view.columns, rows: view.rows }) ? next : null;
}

/** Moved so that the content follows the pointer by (dx, dy) panel pixels. */
export function panned(core: Core, view: ViewTexts, dx: number, dy: number, sep: '.' | ','): PlaneState | null {
    const centre = pointTexts(core, view, view.columns / 2 - dx, view.rows / 2 - dy, sep);
    if (!centre) return null;
    const next = { overview: false, centerRe: centre.re, centerIm: centre.im, width: view.width };
    return gridPossible(core, { ...next, columns: view.columns, rows: view.rows }) ? next : null;
}
