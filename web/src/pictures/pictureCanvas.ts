// The escape picture of a panel on its canvas: the coarse rows stretched,
// the fine rows over them, and the preview of a gesture (a CSS transform
// while it lasts, drawn into the pixels when the view changes, so the new
// view's coarse rows paint over a picture already in place).
import type { PictureView } from '../core';

interface Preview { s: number; x: number; y: number; dx: number; dy: number }

export class PictureCanvas {
    private readonly coarse = document.createElement('canvas');
    private pending: Preview | null = null;

    constructor(readonly canvas: HTMLCanvasElement) {
        canvas.style.transformOrigin = '0 0';
    }

    resize(columns: number, rows: number): void {
        if (this.canvas.width === columns && this.canvas.height === rows) return;
        this.canvas.width = columns;
        this.canvas.height = rows;
    }

    rows(view: PictureView, r0: number, r1: number, rgba: Uint8ClampedArray, coarse: boolean): void {
        const image = new ImageData(rgba as Uint8ClampedArray<ArrayBuffer>, view.columns, r1 - r0);
        const g = this.canvas.getContext('2d')!;
        if (!coarse) {
            g.putImageData(image, 0, r0);
            return;
        }
        if (this.coarse.width !== view.columns || this.coarse.height !== view.rows) {
            this.coarse.width = view.columns;
            this.coarse.height = view.rows;
        }
        this.coarse.getContext('2d')!.putImageData(image, 0, r0);
        const kx = this.canvas.width / view.columns, ky = this.canvas.height / view.rows;
        g.imageSmoothingEnabled = false;
        g.drawImage(this.coarse, 0, r0, view.columns, r1 - r0, 0, r0 * ky, view.columns * kx, (r1 - r0) * ky);
    }

    /** Scaled by s about (x, y), then moved by (dx, dy), all in CSS pixels; returns that CSS transform. */
    preview(s: number, x: number, y: number, dx: number, dy: number): string {
        this.pending = { s, x, y, dx, dy };
        this.canvas.style.transform = `translate(${dx}px, ${dy}px) translate(${x}px, ${y}px) scale(${s}) translate(${-x}px, ${-y}px)`;
        return this.canvas.style.transform;
    }

    dropPreview(): void {
        this.pending = null;
        this.canvas.style.transform = '';
    }

    /** Draws the preview into the pixels; k: canvas pixels per CSS pixel. */
    keepPreview(k: number): void {
        const p = this.pending;
        this.dropPreview();
        if (!p) return;
        const copy = document.createElement('canvas');
        copy.width = this.canvas.width;
        copy.height = this.canvas.height;
        copy.getContext('2d')!.drawImage(this.canvas, 0, 0);
        const g = this.canvas.getContext('2d')!;
        g.save();
        g.fillStyle = '#808080';
        g.fillRect(0, 0, copy.width, copy.height);
        g.translate((p.dx + p.x) * k, (p.dy + p.y) * k);
        g.scale(p.s, p.s);
        g.translate(-p.x * k, -p.y * k);
        g.imageSmoothingEnabled = false;
        g.drawImage(copy, 0, 0);
        g.restore();
    }

    png(): Promise<Blob | null> {
        return new Promise((resolve) => this.canvas.toBlob(resolve, 'image/png'));
    }
}
