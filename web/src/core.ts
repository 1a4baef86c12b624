// The WebAssembly module behind the page: the same core, engine and script
// commands as orbitula-cli. Every function here is a thin call; no logic of
// the workbench or the pictures lives in JavaScript.
import type { PictureDescription } from './pictureDescription';

/** What `show` prints: the whole view of the main window. */
export interface View {
    Edit1: string; Edit2: string; Edit3: string; Edit4: string;
    Edit5: string; Edit6: string; Edit7: string;
    Edit7Color: string;
    ListBox1: string[]; ListBox1Visible: boolean;
    ListBox2: string[]; ListBox2Visible: boolean;
    Panel1Visible: boolean; Panel2Visible: boolean;
    Panel3: string; Panel3Color: string; Panel3FontColor: string; Panel3Visible: boolean;
    Shape1Visible: boolean; Shape3Visible: boolean; Shape4Visible: boolean; Shape7Visible: boolean;
    Image2Visible: boolean; Image3Visible: boolean; Image4Visible: boolean; Image5Visible: boolean;
    WindowWidth: number;
    FSuppressReset: boolean;
    FLastResult: [string, string];
}

/** One line a command printed besides `show`: a notice (a message box in the window) or an error. */
export interface Said { notice?: string; error?: string; bad?: string }

export interface Members { start: [string, string]; size: number; members: [number | null, number | null][] }

/** A picture's description for the module (orb_picture_open). */
export type PictureView = PictureDescription;

/** Of rows of a picture, pixel by pixel, row after row. */
export interface PictureRows {
    /** The escape step (>= 0), -1 inside, -1 - n where step n failed. */
    outcomes: Int32Array;
    /** An escaping pixel's modulus past 2, else 0 (0 everywhere in a picture of periods). */
    moduli: Float64Array;
    /** The period an inside point approaches (0: none); only in a picture opened with periods. */
    periods: Int32Array | null;
    rgba: Uint8ClampedArray;
}

/** The centre and width of a view, as number texts. */
export interface ViewPlace { centerRe: string; centerIm: string; width: string }

/** The Folge view's axes, heights from 0 at the bottom to 1 at the top. */
export interface SequenceAxis {
    log: boolean;
    /** The height of |z| = 2. */
    two: number;
    /** [height, label] of each value tick. */
    ticks: [number, string][];
    /** The member numbers that get a tick. */
    members: number[];
    /** Each modulus's height (beyond 0 and 1 where it lies outside). */
    heights: Float64Array;
}

interface Module {
    ccall(name: string, ret: string | null, types: string[], args: unknown[]): any;
    _malloc(n: number): number;
    _free(p: number): void;
    HEAPU8: Uint8Array;
}

/** The module itself: what needs no workbench, and the workbenches and pictures it hands out. */
export class Core {
    constructor(private readonly m: Module) {}

    setSeparator(separator: '.' | ','): void {
        this.m.ccall('orb_set_separator', null, ['number'], [separator.charCodeAt(0)]);
    }

    /** A workbench of its own; the page holds one. */
    newWorkbench(): Workbench {
        const handle: number = this.m.ccall('orb_workbench_new', 'number', [], []);
        if (handle === 0) throw new Error('Die Arbeitsfläche konnte nicht angelegt werden.');
        return new Workbench(this.m, handle);
    }

    /** Reads the texts and compiles the formula once; throws with the reason when the view cannot be computed. */
    openPicture(view: PictureView): Picture {
        const opened = JSON.parse(this.m.ccall('orb_picture_open', 'string', ['string'], [JSON.stringify(view)]));
        if ('error' in opened) throw new Error(opened.error);
        return new Picture(this.m, opened.handle, view.columns, view.periods === true);
    }

    /** Rows [rowBegin, rowEnd) of a picture as RGBA, the picture opened and closed for them. */
    renderRows(view: PictureView, rowBegin: number, rowEnd: number): Uint8ClampedArray {
        const picture = this.openPicture(view);
        try {
            return picture.rows(rowBegin, rowEnd - rowBegin).rgba;
        } finally {
            picture.close();
        }
    }

    /** The keys the module's picture description takes, with their kinds (as PICTURE_DESCRIPTION writes them). */
    pictureKeys(): Record<string, string | string[]> {
        return JSON.parse(this.m.ccall('orb_picture_keys', 'string', [], []));
    }

    /** The overview of plane c (for this formula and start) or z, fitted into a panel of columns x rows. */
    overview(plane: 'c' | 'z', formula: string, startRe: string, startIm: string, columns: number, rows: number):
        ViewPlace {
        const place = JSON.parse(this.m.ccall('orb_view_overview', 'string',
            ['string', 'string', 'string', 'string', 'number', 'number'],
            [plane, formula, startRe, startIm, columns, rows]));
        if ('error' in place) throw new Error(place.error);
        return place;
    }

    /** The script lines a click on the pixel (re, im) types, with the z fields and the orbit's start as they are. */
    clickLines(plane: 'c' | 'z', fields: { Edit1: string; Edit2: string }, start: [string, string], re: string,
               im: string): string {
        return this.m.ccall('orb_view_click', 'string', Array(7).fill('string'),
                            [plane, fields.Edit1, fields.Edit2, start[0], start[1], re, im]);
    }

    /**
     * The Folge view's axes for these moduli (not finite: beyond the double range), with about one value tick per
     * valueSpacing of valueLength pixels and one member tick per memberSpacing of memberLength.
     */
    sequenceAxis(moduli: number[], valueLength: number, valueSpacing: number, memberLength: number,
                 memberSpacing: number): SequenceAxis {
        const p = this.m._malloc(8 * Math.max(1, moduli.length));
        try {
            new Float64Array(this.m.HEAPU8.buffer, p, moduli.length).set(moduli);
            const axis = JSON.parse(this.m.ccall('orb_view_axis', 'string',
                ['number', 'number', 'number', 'number', 'number', 'number'],
                [p, moduli.length, valueLength, valueSpacing, memberLength, memberSpacing]));
            // The heap may have grown during the call: its buffer is read afresh.
            return { ...axis, heights: new Float64Array(this.m.HEAPU8.buffer, p, moduli.length).slice() };
        } finally {
            this.m._free(p);
        }
    }

    /** The texts a click on pixel (column, row) of the view writes into the fields. */
    pixelTexts(v: Pick<PictureView, 'centerRe' | 'centerIm' | 'width' | 'columns' | 'rows'>, column: number, row: number):
        { re: string; im: string } | { error: string } {
        return JSON.parse(this.m.ccall('orb_pixel_texts', 'string',
            ['string', 'string', 'string', 'number', 'number', 'number', 'number'],
            [v.centerRe, v.centerIm, v.width, v.columns, v.rows, column, row]));
    }
}

/** A workbench in the module, by handle. Every function here is a thin call; no logic of it lives in JavaScript. */
export class Workbench {
    constructor(private readonly m: Module, private handle: number) {}

    /** Runs script lines (edit FIELD TEXT, key KEY [START LENGTH], compute, transfer, auto, reset, reset-all). */
    run(lines: string): Said[] {
        const text: string = this.m.ccall('orb_run', 'string', ['number', 'string'], [this.handle, lines]);
        return text.split('\n').filter((l) => l).map((l) => JSON.parse(l));
    }

    show(): View {
        return this.json('orb_run', ['string'], ['show']);
    }

    /**
     * The view with each list's entries from index from1 (from2) on only, while `generation` is still the
     * lists' (else all of them); ListsFrom says where the entries begin, ListsGeneration what to pass next time.
     */
    viewFrom(from1: number, from2: number, generation: string): View & { ListsFrom: [number, number]; ListsGeneration: string } {
        return this.json('orb_view', ['number', 'number', 'string'], [from1, from2, generation]);
    }

    /** The members from index `first` on, as doubles, and the orbit's start texts. */
    members(first = 0): Members {
        return this.json('orb_members', ['number'], [first]);
    }

    /** The two lists as one table (n, Re(z), Im(z), |z|) as the desktop copies and saves it. */
    sequenceTable(format: 'tsv' | 'csv' | 'html'): string {
        return this.m.ccall('orb_sequence_table', 'string', ['number', 'string'], [this.handle, format]);
    }

    /** The session as a .orbitula file's text (pictures: that part of the file, or none). */
    sessionSave(pictures?: object): string {
        return this.m.ccall('orb_session_save', 'string', ['number', 'string'],
                            [this.handle, pictures ? JSON.stringify(pictures) : '']);
    }

    /** Opens a session text; on an error the workbench stays as it was. */
    sessionOpen(text: string): { pictures: object | null } | { error: string } {
        return JSON.parse(this.m.ccall('orb_session_open', 'string', ['number', 'string'], [this.handle, text]));
    }

    /** Frees the workbench in the module; it takes no call after this. */
    free(): void {
        if (this.handle === 0) return;
        this.m.ccall('orb_workbench_free', 'string', ['number'], [this.handle]);
        this.handle = 0;
    }

    // A freed workbench's handle (0) is unknown to the module, which says so instead of answering.
    private json<T>(name: string, types: string[], args: unknown[]): T {
        const out = JSON.parse(this.m.ccall(name, 'string', ['number', ...types], [this.handle, ...args]));
        if (typeof out === 'object' && out !== null && 'error' in out && Object.keys(out).length === 1) {
            throw new Error(out.error);
        }
        return out;
    }
}

/** An open picture in the module, by handle: its rows computed on request, the formula compiled once. */
export class Picture {
    private scratch = 0;
    private scratchPixels = 0;

    constructor(private readonly m: Module, private handle: number, readonly columns: number,
                readonly periods: boolean) {}

    /** Rows [first, first + count); throws with the reason where the module refuses them. */
    rows(first: number, count: number): PictureRows {
        const pixels = Math.max(0, count) * this.columns;
        if (pixels > this.scratchPixels) {
            this.m._free(this.scratch);
            this.scratch = this.m._malloc(pixels * 20);
            this.scratchPixels = pixels;
        }
        // Moduli first, so that they lie on 8 bytes.
        const moduli = this.scratch, outcomes = moduli + 8 * pixels, periods = outcomes + 4 * pixels;
        const rgba = periods + 4 * pixels;
        const error: string = this.m.ccall('orb_picture_rows', 'string',
            ['number', 'number', 'number', 'number', 'number', 'number', 'number'],
            [this.handle, first, count, outcomes, moduli, this.periods ? periods : 0, rgba]);
        if (error) throw new Error(error);
        // The heap may have grown during the call: its buffer is read afresh.
        const heap = this.m.HEAPU8.buffer;
        return {
            outcomes: new Int32Array(heap, outcomes, pixels).slice(),
            moduli: new Float64Array(heap, moduli, pixels).slice(),
            periods: this.periods ? new Int32Array(heap, periods, pixels).slice() : null,
            rgba: new Uint8ClampedArray(heap, rgba, 4 * pixels).slice(),
        };
    }

    /** Frees the picture in the module; it takes no call after this. */
    close(): void {
        if (this.handle === 0) return;
        this.m.ccall('orb_picture_close', 'string', ['number'], [this.handle]);
        this.m._free(this.scratch);
        this.scratch = 0;
        this.scratchPixels = 0;
        this.handle = 0;
    }
}

/** Loads the module (orbitula.js and orbitula.wasm beside the page or worker). */
export async function loadCore(base: string | URL = new URL('./', location.href)): Promise<Core> {
    const g = globalThis as any;
    if (!g.createOrbitula) {
        const url = new URL('orbitula.js', base).href;
        if (typeof g.importScripts === 'function') {
            g.importScripts(url);
        } else {
            await new Promise<void>((resolve, reject) => {
                const s = document.createElement('script');
                s.src = url;
                s.onload = () => resolve();
                s.onerror = () => reject(new Error('orbitula.js konnte nicht geladen werden'));
                document.head.append(s);
            });
        }
    }
    const m: Module = await g.createOrbitula({ locateFile: (f: string) => new URL(f, base).href });
    return new Core(m);
}
