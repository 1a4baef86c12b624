// Which part of a plane a panel shows: the overview (the module fits the
// plane's frame into the panel, whatever its size) or a centre and a width as
// number texts. A zoom or a pan takes its new centre from the module's pixel
// texts, so the centre is always a text a click could have written.
import type { Core, ViewPlace } from '../core';
import { numberText, numberValue } from './numberText';

export interface PlaneState { overview: boolean; centerRe: string; centerIm: string; width: string }
export interface ViewTexts { centerRe: string; centerIm: string; width: string; columns: number; rows: number }
/** A panel's overview for its size. */
export type Overview = (columns: number, rows: number) => ViewPlace;

export const OVERVIEW: PlaneState = { overview: true, centerRe: '', centerIm: '', width: '' };

export function viewOf(state: PlaneState, overview: Overview, columns: number, rows: number): ViewTexts {
    if (!state.overview) {
        return { centerRe: state.centerRe, centerIm: state.centerIm, width: state.width, columns, rows };
    }
    return { ...overview(columns, rows), columns, rows };
}

/** The overview asked of the module once per panel size: the panels ask for their view on every move. */
export function lastOverview(overview: Overview): Overview {
    let last: { columns: number; rows: number; place: ViewPlace } | null = null;
    return (columns, rows) => {
        if (last?.columns !== columns || last.rows !== rows) last = { columns, rows, place: overview(columns, rows) };
        return last.place;
    };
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
