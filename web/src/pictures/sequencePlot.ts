// The Folge view: |z_n| over n for the lists' members, the line |z| = 2,
// linear or logarithmic as the module's axis rule decides.
import type { Core } from '../core';

type Point = [number | null, number | null];

const MARGIN = { left: 52, right: 14, top: 22, bottom: 24 };

export class SequencePlot {
    readonly element: HTMLElement;
    private readonly canvas: HTMLCanvasElement;
    private members: Point[] = [];

    constructor(private readonly core: Core) {
        this.element = document.createElement('section');
        this.element.className = 'orb-sequence';
        this.element.innerHTML = '<header><span class="orb-title">Folge</span></header><canvas></canvas>';
        this.canvas = this.element.querySelector('canvas')!;
        new ResizeObserver(() => this.draw()).observe(this.canvas);
    }

    setMembers(members: Point[]): void {
        this.members = members;
        this.draw();
    }

    draw(): void {
        const css = { w: this.canvas.clientWidth, h: this.canvas.clientHeight };
        if (css.w < 1 || css.h < 1) return;
        const dpr = window.devicePixelRatio || 1;
        this.canvas.width = Math.round(css.w * dpr);
        this.canvas.height = Math.round(css.h * dpr);
        const g = this.canvas.getContext('2d')!;
        g.setTransform(dpr, 0, 0, dpr, 0, 0);
        g.fillStyle = '#ffffff';
        g.fillRect(0, 0, css.w, css.h);
        const moduli = this.members.map(([re, im]) => (re === null || im === null ? Infinity : Math.hypot(re, im)));
        const area = { x: MARGIN.left, y: MARGIN.top, w: css.w - MARGIN.left - MARGIN.right, h: css.h - MARGIN.top - MARGIN.bottom };
        if (area.w < 10 || area.h < 10) return;
        const axis = this.core.sequenceAxis(moduli, area.h, 40, area.w, 60);
        const count = this.members.length;
        const xOf = (n: number) => area.x + (count > 1 ? (n / (count - 1)) * area.w : area.w / 2);
        const yOf = (height: number) => area.y + area.h * (1 - Math.min(1, Math.max(0, height)));

        g.font = '11px system-ui, sans-serif';
        g.fillStyle = '#333';
        g.textBaseline = 'alphabetic';
        g.fillText(`|zₙ| über n, ${axis.log ? 'logarithmische' : 'lineare'} Achse`, area.x, 14);
        g.strokeStyle = '#e4e4e4';
        g.lineWidth = 1;
        g.textAlign = 'right';
        g.textBaseline = 'middle';
        for (const [height, label] of axis.ticks) {
            const y = Math.round(yOf(height)) + 0.5;
            g.beginPath(); g.moveTo(area.x, y); g.lineTo(area.x + area.w, y); g.stroke();
            g.fillText(label, area.x - 6, y);
        }
        g.textAlign = 'center';
        g.textBaseline = 'top';
        for (const n of axis.members) {
            const x = Math.round(xOf(n)) + 0.5;
            g.beginPath(); g.moveTo(x, area.y); g.lineTo(x, area.y + area.h); g.stroke();
            g.fillText(String(n), x, area.y + area.h + 5);
        }
        g.strokeStyle = '#808080';
        g.strokeRect(area.x + 0.5, area.y + 0.5, area.w, area.h);

        const two = yOf(axis.two);
        g.strokeStyle = '#a01010';
        g.setLineDash([6, 4]);
        g.beginPath(); g.moveTo(area.x, two); g.lineTo(area.x + area.w, two); g.stroke();
        g.setLineDash([]);
        g.fillStyle = '#a01010';
        g.textAlign = 'right';
        g.textBaseline = 'bottom';
        g.fillText('|z| = 2', area.x + area.w - 4, two - 2);

        if (count === 0) return;
        g.strokeStyle = '#2a4aa0';
        g.lineWidth = 1.2;
        g.beginPath();
        axis.heights.forEach((h, n) => (n === 0 ? g.moveTo(xOf(n), yOf(h)) : g.lineTo(xOf(n), yOf(h))));
        g.stroke();
        if (area.w / count >= 3) {
            g.fillStyle = '#1f3a80';
            axis.heights.forEach((h, n) => {
                g.beginPath();
                g.arc(xOf(n), yOf(h), 2.5, 0, 2 * Math.PI);
                g.fill();
            });
        }
    }
}
