// Bundles the page into a folder of static files: node build.mjs MODULE_DIR OUT_DIR.
// MODULE_DIR holds orbitula.js and orbitula.wasm (the emscripten build).
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = path.dirname(fileURLToPath(import.meta.url));
const [moduleDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!moduleDir || !outDir) {
    console.error('usage: node build.mjs MODULE_DIR OUT_DIR');
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// The page as a module; the picture worker as a classic script, which loads
// the emscripten module with importScripts.
const bundle = { bundle: true, target: 'es2022', minify: true, logLevel: 'warning' };
await esbuild.build({ ...bundle, entryPoints: [path.join(here, 'src', 'main.ts')], format: 'esm',
                      outfile: path.join(outDir, 'app.js') });
await esbuild.build({ ...bundle, entryPoints: [path.join(here, 'src', 'pictures', 'renderWorker.ts')], format: 'iife',
                      outfile: path.join(outDir, 'render-worker.js') });
// A page for trying the picture panels alone; the page does not need it.
await esbuild.build({ ...bundle, entryPoints: [path.join(here, 'src', 'pictures', 'demo.ts')], format: 'esm',
                      outfile: path.join(outDir, 'pictures-demo.js') });

const copies = [
    [path.join(moduleDir, 'orbitula.js'), 'orbitula.js'],
    [path.join(moduleDir, 'orbitula.wasm'), 'orbitula.wasm'],
    [path.join(here, 'static'), '.'],
    [path.join(here, '..', 'icons', 'orbitula.svg'), 'icons/orbitula.svg'],
    [path.join(here, '..', 'icons', 'orbitula.png'), 'icons/orbitula.png'],
    [path.join(here, '..', 'help'), 'help'],
];
for (const [from, to] of copies) {
    if (fs.existsSync(from)) fs.cpSync(from, path.join(outDir, to), { recursive: true });
}

// The service worker keeps every file of this build for offline use; its
// cache name changes with the files, so a new build replaces the old cache.
const files = [];
const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const full = path.join(dir, e.name);
        if (e.isDirectory()) walk(full);
        else if (e.name !== 'sw.js') files.push(path.relative(outDir, full).split(path.sep).join('/'));
    }
};
walk(outDir);
files.sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(outDir, f)));
await esbuild.build({
    ...bundle,
    entryPoints: [path.join(here, 'src', 'sw.ts')],
    format: 'iife',
    outfile: path.join(outDir, 'sw.js'),
    define: {
        ORBITULA_FILES: JSON.stringify(['./', ...files.map((f) => './' + f)]),
        ORBITULA_CACHE: JSON.stringify('orbitula-' + hash.digest('hex').slice(0, 16)),
    },
});
console.log(`web: ${files.length + 1} files in ${outDir}`);
