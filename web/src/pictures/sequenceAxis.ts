// The Folge view's value axis: logarithmic where the positive |z| span more
// than two decades, else linear from 0; the line |z| = 2 always lies inside.
// On the logarithmic axis a modulus 0 sits at the bottom, a decade below the
// least positive one.

export interface ValueAxis { log: boolean; low: number; high: number }
export interface Tick { value: number; label: string }

/** The finite moduli's range; members beyond the double range do not count. */
export function moduliRange(moduli: number[]): { min: number; max: number; minPositive: number } | null {
    let min = Infinity, max = -Infinity, minPositive = 0;
    for (const m of moduli) {
        if (!Number.isFinite(m)) continue;
        min = Math.min(min, m);
        max = Math.max(max, m);
        if (m > 0 && (minPositive === 0 || m < minPositive)) minPositive = m;
    }
    return min <= max ? { min, max, minPositive } : null;
}

export function valueAxis(moduli: number[]): ValueAxis {
    const r = moduliRange(moduli);
    if (!r) return { log: false, low: 0, high: 2.5 };
    if (r.minPositive > 0 && r.max > 100 * r.minPositive) {
        const low = Math.min(r.minPositive, 2) / (r.min > 0 ? 1 : 10);
        const high = Math.max(r.max, 2);
        const axis = { log: true, low: 10 ** Math.floor(Math.log10(low)), high: 10 ** Math.min(308, Math.ceil(Math.log10(high))) };
        if (!(axis.high > axis.low)) axis.high = axis.low * 10;
        return axis;
    }
    const high = Math.max(r.max, 2);
    return { log: false, low: 0, high: high + high * 0.06 };
}

/** 0 at low, 1 at high; on the logarithmic axis 0 and below sit at low. */
export function fraction(a: ValueAxis, value: number): number {
    if (a.log) {
        if (!(value > 0)) return 0;
        const low = Math.log10(a.low);
        return (Math.log10(value) - low) / (Math.log10(a.high) - low);
    }
    return (value - a.low) / (a.high - a.low);
}

// The least of 1, 2, 5 times a power of ten that is at least raw (> 0).
function niceStep(raw: number): { mantissa: number; exponent: number; value: number } {
    let exponent = Math.floor(Math.log10(raw));
    for (let attempt = 0; attempt < 2; attempt++, exponent++) {
        for (const m of [1, 2, 5]) {
            const value = m * 10 ** exponent;
            if (value >= raw) return { mantissa: m, exponent, value };
        }
    }
    return { mantissa: 1, exponent, value: 10 ** exponent };
}

function tickText(k: number, mantissa: number, exponent: number, sep: string): string {
    const digits = Math.max(0, -exponent);
    return (k * mantissa * 10 ** exponent).toFixed(digits).replace('.', sep).replace(/^-(0[.,]?0*)$/, '$1');
}

export function valueTicks(a: ValueAxis, length: number, spacing: number, sep: string): Tick[] {
    const wanted = Math.max(1, length / spacing);
    const ticks: Tick[] = [];
    if (a.log) {
        const from = Math.round(Math.log10(a.low)), to = Math.round(Math.log10(a.high));
        const every = niceStep(Math.max(1, (to - from) / wanted)).value;
        let first = from - (((from % every) + every) % every);
        if (first < from) first += every;
        for (let k = first; k <= to; k += every) {
            ticks.push({ value: 10 ** k, label: k >= -3 && k <= 3 ? tickText(1, 1, k, sep) : `1E${k}` });
        }
        return ticks;
    }
    const step = niceStep((a.high - a.low) / wanted);
    for (let k = Math.ceil(a.low / step.value); k * step.value <= a.high; k++) {
        ticks.push({ value: k * step.value, label: tickText(k, step.mantissa, step.exponent, sep) });
    }
    return ticks;
}

/** Member numbers 0 .. count-1 along `length` pixels: steps of 1, 2 or 5 times a power of ten. */
export function memberTicks(count: number, length: number, spacing: number): number[] {
    if (count === 0) return [];
    const every = Math.max(1, niceStep(Math.max(1, count / Math.max(1, length / spacing))).value);
    const ticks: number[] = [];
    for (let n = 0; n < count; n += every) ticks.push(n);
    return ticks;
}
