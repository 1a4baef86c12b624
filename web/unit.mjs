// The page's unit tests: each tests/unit/*.test.ts bundled with esbuild into
// a temporary folder, then run there by node --test. They need neither the
// WebAssembly module nor a browser.
//   node unit.mjs [NAME.test.ts ...]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.join(here, 'tests', 'unit');
const names = process.argv.length > 2
    ? process.argv.slice(2).map((n) => path.basename(n))
    : fs.readdirSync(dir).filter((n) => n.endsWith('.test.ts')).sort();
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'orbitula-unit-'));
let status = 1;
try {
    await esbuild.build({
        entryPoints: names.map((n) => path.join(dir, n)), outdir: out, outExtension: { '.js': '.mjs' },
        bundle: true, platform: 'node', format: 'esm', target: 'node20', sourcemap: 'inline', logLevel: 'warning',
    });
    const run = spawnSync(process.execPath, ['--enable-source-maps', '--test',
                                             ...names.map((n) => path.join(out, n.replace(/\.ts$/, '.mjs')))],
                          { stdio: 'inherit' });
    status = run.status ?? 1;
} finally {
    fs.rmSync(out, { recursive: true, force: true });
}
process.exit(status);
