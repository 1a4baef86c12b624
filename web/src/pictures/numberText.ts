// Number texts for the few values the panels make themselves (the width of a
// zoomed view), in the separator the module reads; and values of the fields'
// texts for drawing. Every point a click or a view
// centre is set to comes from the module's pixel texts instead.
import type { Core } from '../core';

/** The module's decimal separator, read off a pixel text it writes. */
export function separatorOf(core: Core): '.' | ',' {
    const texts = core.pixelTexts({ centerRe: '0', centerIm: '0', width: '1', columns: 4, rows: 4 }, 0, 0);
    return 're' in texts && texts.re.includes(',') ? ',' : '.';
}

/** A finite double as a short text: 15 digits at most, E for the exponent. */
export function numberText(value: number, separator: '.' | ','): string {
    const shortest = String(Number(value.toPrecision(15)));
    return shortest.replace('e', 'E').replace('.', separator);
}

/** The value of a number text for drawing; NaN where it is none. */
export function numberValue(text: string, separator: '.' | ','): number {
    const plain = text.trim();
    if (!/^[+-]?[0-9.,]+([eE][+-]?[0-9]+)?$/.test(plain)) return NaN;
    if (separator === ',' && plain.includes('.')) return NaN;
    return Number(plain.replace(',', '.'));
}
