// A session in the address's fragment: "#s=" and the UTF-8 text compressed
// (deflate-raw) in base64url; "#t=" the text uncompressed, where the browser
// cannot compress.

/** Longest fragment a link may carry; longer ones break in mail programs and chats. */
export const linkLimit = 32 * 1024;

function toBase64Url(bytes: Uint8Array): string {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text: string): Uint8Array {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('Der Link enthält Zeichen, die nicht dazugehören.');
    let binary: string;
    try {
        binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch {
        throw new Error('Der Link ist unvollständig.');
    }
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

/** Most a link may unpack to: far more than any link of linkLimit holds, far less than a tab's memory. */
const unpackedLimit = 64 * 1024 * 1024;

/** A link that unpacks beyond unpackedLimit: said as it is, not as a damaged one. */
class LinkTooLarge extends Error {
    constructor() { super('Der Link ist zu groß.'); }
}

async function through(bytes: Uint8Array, stream: CompressionStream | DecompressionStream): Promise<Uint8Array> {
    const reader = new Blob([bytes as BlobPart]).stream().pipeThrough(stream).getReader();
    const parts: Uint8Array[] = [];
    let size = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > unpackedLimit) {
            await reader.cancel();
            throw new LinkTooLarge();
        }
        parts.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
        whole.set(part, at);
        at += part.length;
    }
    return whole;
}

/** The fragment (with "#") for a session text. */
export async function sessionFragment(text: string): Promise<string> {
    const utf8 = new TextEncoder().encode(text);
    if (typeof CompressionStream !== 'function') return '#t=' + toBase64Url(utf8);
    return '#s=' + toBase64Url(await through(utf8, new CompressionStream('deflate-raw')));
}

/** The fragment for a session text, or why the session cannot go as a link. */
export async function sessionLink(text: string): Promise<{ fragment: string } | { error: string }> {
    const fragment = await sessionFragment(text);
    if (fragment.length <= linkLimit) return { fragment };
    const kb = Math.ceil(fragment.length / 1024);
    return { error: `Die Sitzung ist für einen Link zu groß (${kb} KB, ein Link trägt höchstens ` +
        `${linkLimit / 1024} KB). Mit „Sitzung“ › „Speichern“ lässt sie sich als Datei weitergeben.` };
}

/** Whether the fragment is meant to carry a session. */
export function isSessionFragment(hash: string): boolean {
    return hash.startsWith('#s=') || hash.startsWith('#t=');
}

/** The session text in a fragment; throws with the German reason when it cannot be read. */
export async function fragmentSession(hash: string): Promise<string> {
    const bytes = fromBase64Url(hash.slice(3));
    let utf8 = bytes;
    if (hash.startsWith('#s=')) {
        if (typeof DecompressionStream !== 'function') throw new Error('Dieser Browser kann den Link nicht entpacken.');
        try {
            utf8 = await through(bytes, new DecompressionStream('deflate-raw'));
        } catch (error) {
            if (error instanceof LinkTooLarge) throw error;
            throw new Error('Der Link ist beschädigt oder unvollständig.');
        }
    }
    try {
        return new TextDecoder('utf-8', { fatal: true }).decode(utf8);
    } catch {
        throw new Error('Der Link enthält keinen gültigen Text.');
    }
}
