// The session carried in the address's fragment: packed and unpacked again
// unchanged, held to the link's size, and a damaged link refused with its reason.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fragmentSession, isSessionFragment, linkLimit, sessionFragment, sessionLink } from '../../src/session/link';

/** Runs `body` as in a browser without the named globals. */
async function without(names: string[], body: () => Promise<void>): Promise<void> {
    const kept = names.map((n) => [n, Object.getOwnPropertyDescriptor(globalThis, n)!] as const);
    for (const n of names) delete (globalThis as Record<string, unknown>)[n];
    try {
        await body();
    } finally {
        for (const [n, d] of kept) Object.defineProperty(globalThis, n, d);
    }
}

/** Text that does not compress: random letters. */
function noise(length: number): string {
    let seed = 12345;
    let text = '';
    for (let i = 0; i < length; i++) {
        seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
        text += String.fromCharCode(33 + (seed >>> 16) % 94);
    }
    return text;
}

const base64url = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

async function deflated(bytes: Uint8Array): Promise<Uint8Array> {
    const stream = new Blob([bytes as BlobPart]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

const sessions: [string, string][] = [
    ['empty', ''],
    ['umlauts and signs outside the BMP', 'Formel „z² + c“ – Größe 𝑧\n'],
    ['repetitive, far beyond the link limit unpacked', '{"Edit1": "0,25"}\n'.repeat(20000)],
    // base64 in chunks: more than one 32 KB chunk of compressed bytes
    ['incompressible, 100 KB', noise(100_000)],
];

test('a session comes back from its link unchanged, compressed or not', async () => {
    for (const [name, text] of sessions) {
        const fragment = await sessionFragment(text);
        assert.match(fragment, /^#s=[A-Za-z0-9_-]*$/, name);
        assert.ok(isSessionFragment(fragment));
        assert.equal(await fragmentSession(fragment), text, name);
    }
    const small = '{"Edit1": "1"}'.repeat(100);
    assert.ok((await sessionFragment(small)).length < small.length / 4, 'compressed');
    await without(['CompressionStream', 'DecompressionStream'], async () => {
        for (const [name, text] of sessions) {
            const fragment = await sessionFragment(text);
            assert.match(fragment, /^#t=[A-Za-z0-9_-]*$/, name);
            assert.equal(await fragmentSession(fragment), text, name);
        }
    });
});

test('only "#s=" and "#t=" carry a session', () => {
    const cases: [string, boolean][] = [['#s=abc', true], ['#t=', true], ['#S=abc', false], ['#hilfe', false],
                                        ['', false], ['s=abc', false]];
    for (const [hash, carries] of cases) assert.equal(isSessionFragment(hash), carries, hash);
});

test('a session too large for a link is refused with its size, one within the limit is not', async () => {
    // Uncompressed, the fragment's length is known: "#t=", 4 characters for every 3 bytes
    // and 2 or 3 for the bytes left over; 32768 itself cannot be reached this way.
    await without(['CompressionStream'], async () => {
        const fits = await sessionLink('a'.repeat(24573));
        assert.ok('fragment' in fits && fits.fragment.length === linkLimit - 1);
        const over = await sessionLink('a'.repeat(24574));
        assert.deepEqual(over, { error: 'Die Sitzung ist für einen Link zu groß (33 KB, ein Link trägt höchstens ' +
            '32 KB). Mit „Sitzung“ › „Speichern“ lässt sie sich als Datei weitergeben.' });
    });
    // Compressed, what counts is the packed size.
    assert.ok('fragment' in await sessionLink('{"Edit1": "0,25"}\n'.repeat(20000)));
    assert.ok('error' in await sessionLink(noise(40_000)));
});

test('a damaged link is refused with the German reason', async () => {
    const good = await sessionFragment(noise(5000));
    const invalidUtf8 = new Uint8Array([0x7b, 0xc3, 0x28, 0x7d]);
    const cases: [string, string][] = [
        ['#s=abc+def', 'Der Link enthält Zeichen, die nicht dazugehören.'],
        ['#s=abc%20def', 'Der Link enthält Zeichen, die nicht dazugehören.'],
        // one character over a multiple of four cannot be base64
        ['#s=abcde', 'Der Link ist unvollständig.'],
        ['#t=A', 'Der Link ist unvollständig.'],
        [good.slice(0, good.length / 2), 'Der Link ist beschädigt oder unvollständig.'],
        ['#s=', 'Der Link ist beschädigt oder unvollständig.'],
        // a block type deflate does not have
        ['#s=____', 'Der Link ist beschädigt oder unvollständig.'],
        ['#t=' + base64url(invalidUtf8), 'Der Link enthält keinen gültigen Text.'],
        ['#s=' + base64url(await deflated(invalidUtf8)), 'Der Link enthält keinen gültigen Text.'],
        // A small link that unpacks beyond what a tab should hold.
        ['#s=' + base64url(await deflated(new Uint8Array(65 * 1024 * 1024))), 'Der Link ist zu groß.'],
    ];
    for (const [hash, reason] of cases) {
        await assert.rejects(fragmentSession(hash), { message: reason }, hash.slice(0, 40));
    }
    await without(['DecompressionStream'], async () => {
        await assert.rejects(fragmentSession(good), { message: 'Dieser Browser kann den Link nicht entpacken.' });
    });
});
