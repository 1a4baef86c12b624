// A picture as the page describes it to the module (orb_picture_open): each
// key with its kind, as the module's reader takes it. The module lists its
// own keys (orb_picture_keys) and the web tests compare the two, so this
// table, and the type made of it, cannot drift from the reader unnoticed.
// Kinds: 'string', 'integer', 'boolean', with '?' where the key may be left
// out, or the texts the key takes.
export const PICTURE_DESCRIPTION = {
    formula: 'string',
    plane: ['c', 'z'],
    /** Plane c: the start z0 texts; plane z: the c texts. */
    a: 'string', b: 'string',
    centerRe: 'string', centerIm: 'string', width: 'string',
    columns: 'integer', rows: 'integer',
    nmax: 'integer',
    palette: ['classic', 'safe', 'grey', 'bw'],
    smooth: 'boolean',
    /** Inside points by the period they approach (and the rows' periods). */
    periods: 'boolean?',
} as const;

type Table = typeof PICTURE_DESCRIPTION;
type Kind<T> = T extends readonly (infer U)[] ? U
    : T extends 'string' | 'string?' ? string
    : T extends 'integer' | 'integer?' ? number
    : T extends 'boolean' | 'boolean?' ? boolean : never;
type Optional = { [K in keyof Table]: Table[K] extends `${string}?` ? K : never }[keyof Table];

export type PictureDescription =
    { -readonly [K in Exclude<keyof Table, Optional>]: Kind<Table[K]> } & { -readonly [K in Optional]?: Kind<Table[K]> };
