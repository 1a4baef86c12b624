// One plane on a canvas: the escape picture from the workers, an overlay
// canvas above it, the gestures that change its view, and its progress.
import type { Core, PictureView } from '../core';
import { attachGestures } from './gestures';
import type { Mapping } from './orbitOverlay';
import { PictureCanvas } from './pictureCanvas';
import { numberValue } from './numberText';
import { OVERVIEW, type Overview, type PlaneState, type ViewTexts, lastOverview, panned, viewOf, zoomed } from './planeView';
import type { RenderPool } from './renderPool';

export interface PanelSource {
    formula: string;
    /** Plane c: the start texts; plane z: the c texts. */
    a: string; b: string;
    nmax: number;
    palette: PictureView['palette'];
    smooth: boolean;
}

export interface PanelHost {
    core: Core;
    pool: RenderPool;
    separator(): '.' | ',';
    /** A click on a pixel: the texts the module gives for it. */
    clicked(re: string, im: string): void;
    status(text: string): void;
}

const ZOOM_LIMIT = 'Weiter geht es nicht: benachbarte Bildpunkte bekämen dieselbe Zahl.';
const RANGE_LIMIT = 'Weiter hinaus geht es nicht: die Zahlen der Bildpunkte verließen den Zahlenbereich.';
// The grid's own reasons are English (they are meant for the log); the panel says it in German.
const germanReason = (reason: string) =>
    /^[a-z]/.test(reason) ? 'Diese Ansicht lässt sich nicht mit eigenen Zahlen je Bildpunkt schreiben.' : reason;

export class PlanePanel {
    readonly element: HTMLElement;
    readonly subtitle: HTMLElement;
    /** Draws over the picture; called after every change of view or source. */
    overlay: (g: CanvasRenderingContext2D, m: Mapping) => void = () => {};
    state: PlaneState = { ...OVERVIEW };
    private overview: Overview;
    /** Of the last picture asked for: ms until its first rows came, and until its last (0: not yet). */
    timing = { first: 0, complete: 0 };

    private readonly box: HTMLElement;
    private readonly picture: PictureCanvas;
    private readonly over: HTMLCanvasElement;
    private readonly bar: HTMLElement;
    private readonly message: HTMLElement;
    private source: PanelSource | null = null;
    private size = { columns: 0, rows: 0 };
    private rendered = '';
    private visible = true;

    constructor(readonly plane: 'c' | 'z', title: string, overview: Overview, private readonly host: PanelHost) {
        this.overview = lastOverview(overview);
        this.element = document.createElement('section');
        this.element.className = `orb-plane orb-plane-${plane}`;
        this.element.innerHTML = `<header><span class="orb-title"></span><span class="orb-sub"></span></header>
            <div class="orb-box" tabindex="0"><canvas class="orb-picture"></canvas><canvas class="orb-over"></canvas>
            <div class="orb-message" hidden></div><div class="orb-progress" hidden><div></div></div></div>`;
        this.element.querySelector('.orb-title')!.textContent = title;
        this.subtitle = this.element.querySelector('.orb-sub')!;
        this.box = this.element.querySelector('.orb-box')!;
        this.picture = new PictureCanvas(this.element.querySelector('.orb-picture')!);
        this.over = this.element.querySelector('.orb-over')!;
        this.bar = this.element.querySelector('.orb-progress')!;
        this.message = this.element.querySelector('.orb-message')!;
        this.box.setAttribute('aria-label', title);
        new ResizeObserver(() => this.resized()).observe(this.box);
        // On the box, which stays put while a preview moves the canvases.
        attachGestures(this.box, {
            click: (x, y) => this.click(x, y),
            pan: (dx, dy) => {
                const next = panned(host.core, this.view(), dx * this.scale(), dy * this.scale(), host.separator());
                if (!next) host.status(RANGE_LIMIT);
                this.change(next);
            },
            zoom: (f, x, y, dx = 0, dy = 0) => this.zoomBy(f, x, y, dx, dy),
            overview: () => this.showOverview(),
            // The overlay moves along, so the orbit stays on its picture.
            preview: (s, x, y, dx, dy) => { this.over.style.transform = this.picture.preview(s, x, y, dx, dy); },
            hover: (x, y) => this.hover(x, y),
        });
    }

    /** Canvas pixels per CSS pixel. */
    private scale(): number {
        const width = this.box.clientWidth;
        return width > 0 ? this.size.columns / width : 1;
    }

    view(): ViewTexts {
        return viewOf(this.state, this.overview, Math.max(1, this.size.columns), Math.max(1, this.size.rows));
    }

    setSource(source: PanelSource): void {
        this.source = source;
        this.render();
    }

    setState(state: PlaneState): void {
        this.state = { ...state };
        this.render();
    }

    /** The overview; shown with the next source. */
    setOverview(overview: Overview): void {
        this.overview = lastOverview(overview);
    }

    showOverview(): void {
        this.setState(OVERVIEW);
    }

    setVisible(visible: boolean): void {
        this.visible = visible;
        if (!visible) {
            this.host.pool.cancel(this.plane);
            this.rendered = '';
        } else {
            this.resized();
        }
    }

    /** The picture as a PNG file. */
    png(): Promise<Blob | null> {
        return this.picture.png();
    }

    private resized(): void {
        const columns = Math.round(this.box.clientWidth);
        const rows = Math.round(this.box.clientHeight);
        if (columns < 1 || rows < 1) return;
        if (columns !== this.size.columns || rows !== this.size.rows) {
            this.size = { columns, rows };
            this.picture.resize(columns, rows);
        }
        const dpr = window.devicePixelRatio || 1;
        this.over.width = Math.round(columns * dpr);
        this.over.height = Math.round(rows * dpr);
        this.render();
    }

    private render(): void {
        this.drawOverlay();
        if (!this.source || !this.visible || this.size.columns < 1) return;
        const v = this.view();
        const view: PictureView = { formula: this.source.formula, plane: this.plane, a: this.source.a, b: this.source.b,
                                    centerRe: v.centerRe, centerIm: v.centerIm, width: v.width, columns: v.columns,
                                    rows: v.rows, nmax: this.source.nmax, palette: this.source.palette,
                                    smooth: this.source.smooth };
        const key = JSON.stringify(view);
        if (key === this.rendered) return;
        this.rendered = key;
        this.message.hidden = true;
        this.bar.hidden = false;
        this.setProgress(0);
        this.element.dataset.state = 'rendering';
        const asked = performance.now();
        this.timing = { first: 0, complete: 0 };
        this.host.pool.render(this.plane, view, {
            rows: (v, r0, r1, rgba, coarse) => {
                this.timing.first ||= performance.now() - asked;
                this.picture.rows(v, r0, r1, rgba, coarse);
            },
            progress: (f) => this.setProgress(f),
            done: () => {
                this.timing.complete = performance.now() - asked;
                this.bar.hidden = true;
                this.element.dataset.state = 'done';
            },
            failed: (reason) => {
                this.bar.hidden = true;
                this.message.hidden = false;
                this.message.textContent = `Kein Bild: ${germanReason(reason)}`;
                this.element.dataset.state = 'failed';
            },
        });
    }


    private setProgress(fraction: number): void {
        (this.bar.firstElementChild as HTMLElement).style.width = `${Math.round(fraction * 100)}%`;
    }

    private click(x: number, y: number): void {
        const k = this.scale();
        const column = Math.min(this.size.columns - 1, Math.max(0, Math.floor(x * k)));
        const row = Math.min(this.size.rows - 1, Math.max(0, Math.floor(y * k)));
        const texts = this.host.core.pixelTexts(this.view(), column, row);
        if ('error' in texts) return;
        this.host.clicked(texts.re, texts.im);
    }

    private hover(x: number, y: number): void {
        const k = this.scale();
        const texts = this.host.core.pixelTexts(this.view(), Math.floor(x * k), Math.floor(y * k));
        if ('error' in texts) return;
        const tail = texts.im.startsWith('-') ? ` + i* (${texts.im})` : ` + i* ${texts.im}`;
        this.host.status(`${this.plane} = ${texts.re}${tail}`);
    }

    private zoomBy(factor: number, x: number, y: number, dx: number, dy: number): void {
        const k = this.scale();
        const sep = this.host.separator();
        let next = zoomed(this.host.core, this.view(), factor, x * k, y * k, sep);
        if (next && (dx !== 0 || dy !== 0)) {
            next = panned(this.host.core, viewOf(next, this.overview, this.size.columns, this.size.rows), dx * k, dy * k, sep);
        }
        if (!next) this.host.status(factor > 1 ? ZOOM_LIMIT : RANGE_LIMIT);
        this.change(next);
    }

    private change(next: PlaneState | null): void {
        if (!next) this.picture.dropPreview();
        this.picture.keepPreview(this.scale());
        this.over.style.transform = '';
        if (next) this.setState(next);
    }


    /** Draws the overlay anew (after a change of the lists or the fields). */
    drawOverlay(): void {
        const g = this.over.getContext('2d');
        if (!g || this.size.columns < 1) return;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.clearRect(0, 0, this.over.width, this.over.height);
        const v = this.view();
        const sep = this.host.separator();
        const cRe = numberValue(v.centerRe, sep), cIm = numberValue(v.centerIm, sep), width = numberValue(v.width, sep);
        if (!Number.isFinite(cRe) || !Number.isFinite(cIm) || !(width > 0)) return;
        const cssWidth = this.box.clientWidth || v.columns;
        const cssHeight = this.box.clientHeight || v.rows;
        const unit = cssWidth / width;  // CSS pixels per plane unit
        const left = cRe - width / 2, top = cIm + (width * v.rows) / v.columns / 2;
        const r = this.over.width / cssWidth;
        g.setTransform(r, 0, 0, r, 0, 0);
        this.overlay(g, { x: (re) => (re - left) * unit, y: (im) => (top - im) * unit, width: cssWidth, height: cssHeight, unit });
    }
}
