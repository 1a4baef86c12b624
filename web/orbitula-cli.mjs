#!/usr/bin/env node
// orbitula-cli on Node.js: the same commands, options and output as the
// desktop's orbitula-cli, computed by the page's WebAssembly module.
// The module comes from build/web (scripts/web.sh builds it), or from the
// folder ORBITULA_WEB_BUILD names.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.ORBITULA_WEB_BUILD ?? path.join(here, '..', 'build', 'web');
const createOrbitula = createRequire(import.meta.url)(path.join(buildDir, 'orbitula.js'));

// The module has no locales: the separator of the user's language (LC_ALL,
// LC_NUMERIC, LANG, as the C library reads them) is passed on as an option.
function localeSeparator() {
    const name = process.env.LC_ALL || process.env.LC_NUMERIC || process.env.LANG || '';
    const tag = name.split(/[.@]/)[0].replace('_', '-');
    if (!tag || tag === 'C' || tag === 'POSIX') return '.';
    try {
        const parts = new Intl.NumberFormat(tag).formatToParts(1.5);
        return parts.find((p) => p.type === 'decimal')?.value ?? '.';
    } catch {
        return '.';
    }
}

const args = process.argv.slice(2);
const needsSeparator = args.length > 0 && !['--separator', '--help', '--version'].includes(args[0]);
const argv = needsSeparator ? ['--separator', localeSeparator(), ...args] : args;

// Standard input whole, standard output and error byte for byte.
let input = null;
let inputAt = 0;
const readInput = () => {
    if (input === null) {
        try { input = fs.readFileSync(0); } catch { input = Buffer.alloc(0); }
    }
    return inputAt < input.length ? input[inputAt++] : null;
};
function byteSink(fd) {
    let buffer = Buffer.alloc(1 << 16);
    let used = 0;
    const flush = () => {
        let at = 0;
        while (at < used) at += fs.writeSync(fd, buffer, at, used - at);
        used = 0;
    };
    const put = (byte) => {
        if (byte === null) return;
        if (used === buffer.length) flush();
        buffer[used++] = byte < 0 ? byte + 256 : byte;
    };
    return { put, flush };
}
const out = byteSink(1);
const err = byteSink(2);

// The host's files under their own names: every top folder mounted as itself.
function mountHost(FS, NODEFS) {
    for (const name of fs.readdirSync('/')) {
        if (['dev', 'proc', 'sys'].includes(name)) continue;
        const where = '/' + name;
        let stat;
        try { stat = fs.statSync(where); } catch { continue; }
        if (!stat.isDirectory()) continue;
        try { FS.mkdir(where); } catch { /* exists in the module's own tree */ }
        FS.mount(NODEFS, { root: where }, where);
    }
    FS.chdir(process.cwd());
}

let status = 0;
const module = await createOrbitula({
    noInitialRun: true,
    // Given here, so that the loader does not try Node's fetch on a file name.
    wasmBinary: fs.readFileSync(path.join(buildDir, 'orbitula.wasm')),
    preRun: [(m) => {
        m.FS.init(readInput, out.put, err.put);
        mountHost(m.FS, m.NODEFS);
    }],
    quit: (code) => { status = code; },
});
try {
    status = module.callMain(argv) ?? status;
} catch (e) {
    if (typeof e?.status === 'number') status = e.status;
    else throw e;
} finally {
    out.flush();
    err.flush();
}
process.exitCode = status;
