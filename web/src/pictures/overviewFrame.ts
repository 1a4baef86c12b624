// The c-plane's overview: a coarse look at the formula in use (a small
// black-and-white picture of [-4; 4] x [-4; 4], black where a point stays)
// framing what stays, with a margin; the classic frame where it already fits
// the set well (z^2+c above all), and where the look finds nothing.
import type { Core } from '../core';
import { CLASSIC_C, type Frame } from './planeView';

const SIDE = 97;      // pixels of the coarse look, a side
const NMAX = 24;      // enough to tell the body of a set from the plane around it
const REACH = 4;
const MARGIN = 0.12;  // of the found width and height, on every side
const FITS = 0.6;     // of the classic frame's width and height that a set fills to keep it

const known = new Map<string, Frame>();

export function cPlaneOverview(core: Core, formula: string, startRe: string, startIm: string): Frame {
    const key = `${formula}\n${startRe}\n${startIm}`;
    let frame = known.get(key);
    if (!frame) {
        frame = look(core, formula, startRe, startIm);
        if (known.size > 50) known.clear();
        known.set(key, frame);
    }
    return frame;
}

function look(core: Core, formula: string, startRe: string, startIm: string): Frame {
    let rgba: Uint8ClampedArray;
    try {
        rgba = core.renderRows({ formula, plane: 'c', a: startRe, b: startIm, centerRe: '0', centerIm: '0',
                                 width: String(2 * REACH), columns: SIDE, rows: SIDE, nmax: NMAX, palette: 'bw',
                                 smooth: false }, 0, SIDE);
    } catch {
        return CLASSIC_C;  // no number (yet): the picture says why
    }
    let left = SIDE, right = -1, top = SIDE, bottom = -1;
    for (let y = 0; y < SIDE; y++) {
        for (let x = 0; x < SIDE; x++) {
            const i = 4 * (y * SIDE + x);
            if (rgba[i] !== 0 || rgba[i + 1] !== 0 || rgba[i + 2] !== 0) continue;
            left = Math.min(left, x); right = Math.max(right, x);
            top = Math.min(top, y); bottom = Math.max(bottom, y);
        }
    }
    if (right < 0) return CLASSIC_C;
    // A whole coarse pixel more on each side: a set's thin parts fall between the samples.
    const pixel = (2 * REACH) / SIDE;
    const found = { left: -REACH + pixel * (left - 1), right: -REACH + pixel * (right + 2),
                    bottom: REACH - pixel * (bottom + 2), top: REACH - pixel * (top - 1) };
    const width = found.right - found.left;
    const height = found.top - found.bottom;
    const c = CLASSIC_C;
    const holds = c.left <= found.left && c.right >= found.right && c.bottom <= found.bottom && c.top >= found.top;
    if (holds && width >= FITS * (c.right - c.left) && height >= FITS * (c.top - c.bottom)) return c;
    return { left: found.left - MARGIN * width, right: found.right + MARGIN * width,
             bottom: found.bottom - MARGIN * height, top: found.top + MARGIN * height };
}
