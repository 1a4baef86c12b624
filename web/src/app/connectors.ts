// The green bars and arrows that show a value's way: from the result fields
// up into "2. Übertrag" (always), and after a transfer from there into the z
// fields and the sequence list. Drawn under the controls, measured from them.
import type { View } from '../core';

const bar = 4;
const arrowHalf = 10;
const arrowLength = 18;

type Box = { left: number; right: number; top: number; bottom: number; mid: number; centre: number };

export function drawConnectors(view: View): void {
    const svg = document.getElementById('connectors') as unknown as SVGSVGElement | null;
    const form = document.getElementById('Form2');
    if (!svg || !form) return;
    const origin = form.getBoundingClientRect();
    const box = (id: string): Box | null => {
        const el = document.getElementById(id);
        if (!el || el.offsetParent === null) return null;
        const r = el.getBoundingClientRect();
        const left = r.left - origin.left, top = r.top - origin.top;
        return { left, right: left + r.width, top, bottom: top + r.height, mid: top + r.height / 2, centre: left + r.width / 2 };
    };
    const transfer = box('Button3'), variables = box('GroupBox2'), formula = box('GroupBox1'), result = box('GroupBox3');
    const z1 = box('Edit1'), z2 = box('Edit2'), r1 = box('Edit5'), r2 = box('Edit6'), list = box('ListBox1');
    let out = '';
    const rect = (x: number, y: number, w: number, h: number) => {
        out += `<rect x="${x}" y="${y}" width="${Math.max(w, 0)}" height="${Math.max(h, 0)}"/>`;
    };
    const horizontal = (y: number, from: number, to: number) => rect(Math.min(from, to), y - bar / 2, Math.abs(to - from), bar);
    const arrow = (tipX: number, tipY: number, dir: 'up' | 'left' | 'right') => {
        const p = dir === 'up'
            ? [[tipX, tipY], [tipX - arrowHalf, tipY + arrowLength], [tipX + arrowHalf, tipY + arrowLength]]
            : [[tipX, tipY], [tipX + (dir === 'left' ? 1 : -1) * arrowLength, tipY - arrowHalf],
               [tipX + (dir === 'left' ? 1 : -1) * arrowLength, tipY + arrowHalf]];
        out += `<polygon points="${p.map((q) => q.join(',')).join(' ')}"/>`;
    };

    if (transfer && result && r1 && r2) {
        const x = transfer.centre;
        horizontal(r1.mid, result.right - bar, x + bar / 2);
        horizontal(r2.mid, result.right - bar, x + bar / 2);
        rect(x - bar / 2, transfer.bottom, bar, r2.mid - transfer.bottom + bar / 2);
        arrow(x, transfer.bottom, 'up');
    }
    if (transfer && variables && z1 && z2) {
        const x = transfer.centre;
        if (view.Shape1Visible) rect(x - bar / 2, z1.mid - bar / 2, bar, transfer.top - z1.mid + bar / 2);
        if (view.Image3Visible && formula) arrow(x, formula.top + (formula.bottom - formula.top) * 0.7, 'up');
        if (view.Shape4Visible) horizontal(z1.mid, variables.right, x);
        if (view.Image4Visible) arrow(variables.right, z1.mid, 'left');
        if (view.Shape7Visible) horizontal(z2.mid, variables.right, x);
        if (view.Image5Visible) arrow(variables.right, z2.mid, 'left');
        // Into the sequence list only where it stands beside the fields.
        if (list && list.left > x + arrowLength) {
            const y = (z1.mid + z2.mid) / 2;
            if (view.Shape3Visible) horizontal(y, x, list.left);
            if (view.Image2Visible) arrow(list.left, y, 'right');
        }
    }
    svg.setAttribute('width', String(form.scrollWidth));
    svg.setAttribute('height', String(form.scrollHeight));
    svg.innerHTML = out;
}
