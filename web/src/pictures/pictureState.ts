// The session file's "pictures" object: what the panels show and how they
// colour, read tolerantly (absent or odd values keep their defaults) and
// written with the keys and order of the desktop's files. Keys the panels do
// not use (legend, periods, size) pass through unchanged.
import { OVERVIEW, type PlaneState } from './planeView';

// Lower than the desktop's 1000: the module computes the extended format in
// software, about ten times slower, and a tablet's first picture should come
// within a second or two. A session's own nmax is taken as it is.
export const DEFAULT_NMAX = 100;
export const MAX_NMAX = 1000000;
export const PALETTES = [['classic', 'Klassisch'], ['safe', 'Farbsehschwäche-sicher'], ['grey', 'Graustufen']] as const;
export type PaletteName = (typeof PALETTES)[number][0];

export interface PictureSettings {
    open: boolean;
    nmax: number;
    blackWhite: boolean;
    palette: PaletteName;
    smooth: boolean;
    sequence: boolean;
    z: PlaneState;
    c: PlaneState;
}

export function defaultSettings(): PictureSettings {
    return { open: false, nmax: DEFAULT_NMAX, blackWhite: false, palette: 'classic', smooth: false, sequence: false,
             z: { ...OVERVIEW }, c: { ...OVERVIEW } };
}

// A plane still on the view it was read with keeps the file's exact values
// beside its texts, so a desktop opening the file again loses no digit.
function planeJson(p: PlaneState, read: unknown): object {
    if (p.overview) return { overview: true };
    const out: Record<string, unknown> = { overview: false, center: [p.centerRe, p.centerIm], width: p.width };
    const r = read as { center?: unknown[]; width?: unknown; exact?: unknown } | undefined;
    if (r?.exact !== undefined && r.center?.[0] === p.centerRe && r.center?.[1] === p.centerIm && r.width === p.width) {
        out.exact = r.exact;
    }
    return out;
}

export function settingsJson(s: PictureSettings, passed: Record<string, unknown>): object {
    const out: Record<string, unknown> = { open: s.open, nmax: s.nmax, blackWhite: s.blackWhite, palette: s.palette };
    if ('legend' in passed) out.legend = passed.legend;
    if ('periods' in passed) out.periods = passed.periods;
    out.smooth = s.smooth;
    out.sequence = s.sequence;
    if ('size' in passed) out.size = passed.size;
    out.z = planeJson(s.z, passed.z);
    out.c = planeJson(s.c, passed.c);
    return out;
}

const isText = (v: unknown): v is string => typeof v === 'string' && v.length > 0 && v.length <= 64;

function planeOf(value: unknown): PlaneState {
    if (typeof value !== 'object' || value === null) return { ...OVERVIEW };
    const v = value as Record<string, unknown>;
    const center = v.center;
    const overview = typeof v.overview === 'boolean' ? v.overview : center === undefined;
    if (overview || !Array.isArray(center) || center.length !== 2 || !isText(center[0]) || !isText(center[1]) || !isText(v.width)) {
        return { ...OVERVIEW };
    }
    return { overview: false, centerRe: center[0], centerIm: center[1], width: v.width };
}

export function settingsOf(value: object | null): PictureSettings {
    const s = defaultSettings();
    if (!value) return s;
    const v = value as Record<string, unknown>;
    const flag = (key: string, fallback: boolean) => (typeof v[key] === 'boolean' ? (v[key] as boolean) : fallback);
    s.open = flag('open', s.open);
    if (Number.isInteger(v.nmax) && (v.nmax as number) >= 1 && (v.nmax as number) <= MAX_NMAX) s.nmax = v.nmax as number;
    s.blackWhite = flag('blackWhite', s.blackWhite);
    if (PALETTES.some(([name]) => name === v.palette)) s.palette = v.palette as PaletteName;
    s.smooth = flag('smooth', s.smooth);
    s.sequence = flag('sequence', s.sequence);
    s.z = planeOf(v.z);
    s.c = planeOf(v.c);
    return s;
}
