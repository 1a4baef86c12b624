// The WebAssembly module behind the page: the same core, engine and script
// commands as orbitula-cli. Every function here is a thin call; no logic of
// the workbench lives in JavaScript.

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

export interface PictureView {
    formula: string;
    plane: 'c' | 'z';
    /** Plane c: the start z0 texts; plane z: the c texts. */
    a: string; b: string;
    centerRe: string; centerIm: string; width: string;
    columns: number; rows: number;
    nmax: number;
    palette: 'classic' | 'safe' | 'grey' | 'bw';
    smooth: boolean;
}

interface Module {
    ccall(name: string, ret: string | null, types: string[], args: unknown[]): any;
    _malloc(n: number): number;
    _free(p: number): void;
    HEAPU8: Uint8Array;
}

export class Core {
    constructor(private readonly m: Module) {}

    setSeparator(separator: '.' | ','): void {
        this.m.ccall('orb_set_separator', null, ['number'], [separator.charCodeAt(0)]);
    }

    /** Runs script lines (edit FIELD TEXT, key KEY [START LENGTH], compute, transfer, auto, reset, reset-all). */
    run(lines: string): Said[] {
        const text: string = this.m.ccall('orb_run', 'string', ['string'], [lines]);
        return text.split('\n').filter((l) => l).map((l) => JSON.parse(l));
    }

    show(): View {
        return JSON.parse(this.m.ccall('orb_run', 'string', ['string'], ['show']));
    }

    /**
     * The view with each list's entries from index from1 (from2) on only, while `generation` is still the
     * lists' (else all of them); ListsFrom says where the entries begin, ListsGeneration what to pass next time.
     */
    viewFrom(from1: number, from2: number, generation: string): View & { ListsFrom: [number, number]; ListsGeneration: string } {
        return JSON.parse(this.m.ccall('orb_view', 'string', ['number', 'number', 'string'], [from1, from2, generation]));
    }

    /** The members from index `first` on, as doubles, and the orbit's start texts. */
    members(first = 0): Members {
        return JSON.parse(this.m.ccall('orb_members', 'string', ['number'], [first]));
    }

    /** The two lists as one table (n, Re(z), Im(z), |z|) as the desktop copies and saves it. */
    sequenceTable(format: 'tsv' | 'csv' | 'html'): string {
        return this.m.ccall('orb_sequence_table', 'string', ['string'], [format]);
    }

    /** The session as a .orbitula file's text (pictures: that part of the file, or none). */
    sessionSave(pictures?: object): string {
        return this.m.ccall('orb_session_save', 'string', ['string'], [pictures ? JSON.stringify(pictures) : '']);
    }

    /** Opens a session text; on an error the workbench stays as it was. */
    sessionOpen(text: string): { pictures: object | null } | { error: string } {
        return JSON.parse(this.m.ccall('orb_session_open', 'string', ['string'], [text]));
    }

    /** The texts a click on pixel (column, row) of the view writes into the fields. */
    pixelTexts(v: Pick<PictureView, 'centerRe' | 'centerIm' | 'width' | 'columns' | 'rows'>, column: number, row: number):
        { re: string; im: string } | { error: string } {
        return JSON.parse(this.m.ccall('orb_pixel_texts', 'string',
            ['string', 'string', 'string', 'number', 'number', 'number', 'number'],
            [v.centerRe, v.centerIm, v.width, v.columns, v.rows, column, row]));
    }

    /** Rows [rowBegin, rowEnd) of a picture as RGBA; throws with the reason when the view cannot be computed. */
    renderRows(v: PictureView, rowBegin: number, rowEnd: number): Uint8ClampedArray {
        const bytes = v.columns * (rowEnd - rowBegin) * 4;
        const p = this.m._malloc(Math.max(bytes, 1));
        try {
            const error: string = this.m.ccall('orb_render_rows', 'string',
                ['string', 'number', 'string', 'string', 'string', 'string', 'string', 'number', 'number', 'number',
                 'string', 'number', 'number', 'number', 'number'],
                [v.formula, v.plane.charCodeAt(0), v.a, v.b, v.centerRe, v.centerIm, v.width, v.columns, v.rows,
                 v.nmax, v.palette, v.smooth ? 1 : 0, rowBegin, rowEnd, p]);
            if (error) throw new Error(error);
            return new Uint8ClampedArray(this.m.HEAPU8.slice(p, p + bytes).buffer);
        } finally {
            this.m._free(p);
        }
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
