// What the panels draw over the picture: the axes, on the z-plane the circle
// |z| = 2 and the orbit of the lists (dots from green to red, the newest five
// large and the latest ringed, the path of the last 1000, the start where the
// lists begin without it), on the c-plane a cross at the current c.

/** Panel coordinates (CSS pixels) of a plane point, for drawing only. */
export interface Mapping { x(re: number): number; y(im: number): number; width: number; height: number; unit: number }

const NEWEST = 5;
const PATH = 1000;

export function memberColour(n: number, count: number): string {
    const t = count > 1 ? n / (count - 1) : 1;
    return `hsl(${(1 - t) * 120} 90% 50%)`;
}

export function drawAxes(g: CanvasRenderingContext2D, m: Mapping): void {
    g.save();
    g.strokeStyle = 'rgba(255,255,255,0.75)';
    g.lineWidth = 1;
    g.beginPath();
    const x0 = Math.round(m.x(0)) + 0.5, y0 = Math.round(m.y(0)) + 0.5;
    if (x0 >= 0 && x0 <= m.width) { g.moveTo(x0, 0); g.lineTo(x0, m.height); }
    if (y0 >= 0 && y0 <= m.height) { g.moveTo(0, y0); g.lineTo(m.width, y0); }
    g.stroke();
    g.restore();
}

export function drawCircle(g: CanvasRenderingContext2D, m: Mapping): void {
    const r = 2 * m.unit;
    if (!(r > 0) || r > 1e6) return;
    g.save();
    g.strokeStyle = '#e8b400';
    g.lineWidth = 1.5;
    g.beginPath();
    g.arc(m.x(0), m.y(0), r, 0, 2 * Math.PI);
    g.stroke();
    g.restore();
}

export function drawCross(g: CanvasRenderingContext2D, m: Mapping, re: number, im: number): void {
    if (!Number.isFinite(re) || !Number.isFinite(im)) return;
    const x = m.x(re), y = m.y(im);
    if (x < -10 || y < -10 || x > m.width + 10 || y > m.height + 10) return;
    g.save();
    g.lineCap = 'square';
    for (const [colour, width] of [['rgba(0,0,0,0.6)', 5], ['#ffffff', 2.5]] as const) {
        g.strokeStyle = colour;
        g.lineWidth = width;
        g.beginPath();
        g.moveTo(x - 8, y); g.lineTo(x + 8, y);
        g.moveTo(x, y - 8); g.lineTo(x, y + 8);
        g.stroke();
    }
    g.restore();
}

type Point = [number | null, number | null];
const inView = (m: Mapping, x: number, y: number, margin = 0) =>
    x >= -margin && y >= -margin && x <= m.width + margin && y <= m.height + margin;

export function drawOrbit(g: CanvasRenderingContext2D, m: Mapping, members: Point[], selected = -1): void {
    const count = members.length;
    if (count === 0) return;
    // Coordinates far off the panel are clamped, so a huge member neither
    // overflows the canvas nor draws across it from infinity.
    const at = members.map(([re, im]) => {
        if (re === null || im === null || !Number.isFinite(re) || !Number.isFinite(im)) return null;
        const x = m.x(re), y = m.y(im);
        return Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
    });
    g.save();
    g.lineWidth = 1.2;
    g.strokeStyle = 'rgba(255,255,255,0.85)';
    g.beginPath();
    let open = false;
    for (let n = Math.max(0, count - PATH); n < count; n++) {
        const p = at[n];
        if (!p || Math.abs(p.x) > 1e5 || Math.abs(p.y) > 1e5) { open = false; continue; }
        if (open) g.lineTo(p.x, p.y); else g.moveTo(p.x, p.y);
        open = true;
    }
    g.stroke();
    for (let n = 0; n < count; n++) {
        const p = at[n];
        if (!p || !inView(m, p.x, p.y, 4)) continue;
        const large = count - n <= NEWEST;
        const r = large ? 3 : 1.5;
        g.globalAlpha = large ? 1 : 0.3 + 0.7 * (count > 1 ? n / (count - 1) : 1);
        g.fillStyle = '#1a1a1a';
        g.fillRect(p.x - r - 1, p.y - r - 1, 2 * r + 2, 2 * r + 2);
        g.fillStyle = memberColour(n, count);
        g.fillRect(p.x - r, p.y - r, 2 * r, 2 * r);
    }
    g.globalAlpha = 1;
    const ring = selected >= 0 && selected < count ? selected : count - 1;
    const p = at[ring];
    if (p && inView(m, p.x, p.y, 8)) {
        for (const [colour, width] of [['#1a1a1a', 4], ['#20c0c0', 2]] as const) {
            g.strokeStyle = colour;
            g.lineWidth = width;
            g.beginPath();
            g.arc(p.x, p.y, 8, 0, 2 * Math.PI);
            g.stroke();
        }
    }
    g.restore();
}

/** The start the lists no longer show (after a formula edit), joined to their first member. */
export function drawStart(g: CanvasRenderingContext2D, m: Mapping, start: [number, number], first: Point | undefined): void {
    const x = m.x(start[0]), y = m.y(start[1]);
    if (!Number.isFinite(x) || !Number.isFinite(y)) return;
    g.save();
    if (first && first[0] !== null && first[1] !== null) {
        const fx = m.x(first[0]), fy = m.y(first[1]);
        if (Math.abs(fx) < 1e5 && Math.abs(fy) < 1e5 && Math.abs(x) < 1e5 && Math.abs(y) < 1e5) {
            g.setLineDash([5, 4]);
            for (const [colour, width] of [['rgba(0,0,0,0.55)', 3], ['rgba(255,255,255,0.86)', 1.2]] as const) {
                g.strokeStyle = colour;
                g.lineWidth = width;
                g.beginPath(); g.moveTo(x, y); g.lineTo(fx, fy); g.stroke();
            }
            g.setLineDash([]);
        }
    }
    if (inView(m, x, y, 8)) {
        for (const [colour, width] of [['#000000', 4], ['#00c000', 2]] as const) {
            g.strokeStyle = colour;
            g.lineWidth = width;
            g.beginPath();
            g.moveTo(x, y - 6); g.lineTo(x + 6, y); g.lineTo(x, y + 6); g.lineTo(x - 6, y); g.closePath();
            g.stroke();
        }
        g.font = 'bold 11px system-ui, sans-serif';
        g.lineWidth = 3;
        g.strokeStyle = 'rgba(0,0,0,0.8)';
        g.strokeText('Start', x + 8, y - 6);
        g.fillStyle = '#ffffff';
        g.fillText('Start', x + 8, y - 6);
    }
    g.restore();
}

/** |z| in a few digits for a label: "0,75", "677", "4,4E22". */
export function shortNumber(value: number, separator: string): string {
    const magnitude = Math.abs(value);
    let text: string;
    if (magnitude < 100) text = String(Number(value.toPrecision(2)));
    else if (magnitude < 1000) text = value.toFixed(0);
    else text = value.toExponential(1).replace('e+', 'E').replace('e-', 'E-');
    return text.replace('.', separator);
}

/** Members outside the view: an arrow at the border towards each, labelled with its name and |z|. */
export function drawArrows(g: CanvasRenderingContext2D, m: Mapping, members: Point[], separator: string): void {
    const INSET = 14, CROWD = 16;
    const middle = { x: m.width / 2, y: m.height / 2 };
    const taken: { x: number; y: number }[] = [];
    g.save();
    g.font = '11px system-ui, sans-serif';
    for (let n = members.length - 1; n >= 0; n--) {
        const [re, im] = members[n];
        if (re === null || im === null) continue;
        const x = m.x(re), y = m.y(im);
        if (inView(m, x, y)) continue;
        const angle = Math.atan2(y - middle.y, x - middle.x);
        if (!Number.isFinite(angle)) continue;
        const d = { x: Math.cos(angle), y: Math.sin(angle) };
        const sx = d.x !== 0 ? (m.width / 2 - INSET) / Math.abs(d.x) : 1e9;
        const sy = d.y !== 0 ? (m.height / 2 - INSET) / Math.abs(d.y) : 1e9;
        const tip = { x: middle.x + d.x * Math.min(sx, sy), y: middle.y + d.y * Math.min(sx, sy) };
        if (taken.some((t) => Math.hypot(t.x - tip.x, t.y - tip.y) < CROWD)) continue;
        taken.push(tip);
        const back = { x: tip.x - d.x * 12, y: tip.y - d.y * 12 };
        const side = { x: -d.y * 5, y: d.x * 5 };
        g.fillStyle = '#ffffff';
        g.strokeStyle = '#000000';
        g.lineWidth = 1;
        g.beginPath();
        g.moveTo(tip.x, tip.y); g.lineTo(back.x + side.x, back.y + side.y); g.lineTo(back.x - side.x, back.y - side.y);
        g.closePath();
        g.fill();
        g.stroke();
        const label = `z${n}: ${shortNumber(Math.hypot(re, im), separator)}`;
        const w = g.measureText(label).width;
        const lx = Math.min(Math.max(back.x - d.x * 4 - w / 2, 2), m.width - w - 2);
        const ly = Math.min(Math.max(back.y - d.y * 4 + 4, 13), m.height - 3);
        g.lineWidth = 3;
        g.strokeStyle = 'rgba(0,0,0,0.75)';
        g.strokeText(label, lx, ly);
        g.fillStyle = '#ffffff';
        g.fillText(label, lx, ly);
    }
    g.restore();
}
