// The page in headless Chromium (Debian's /usr/bin/chromium), served from
// build/web (or the folder ORBITULA_WEB_BUILD names) by a server of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = process.env.ORBITULA_WEB_BUILD ?? path.join(here, '..', '..', 'build', 'web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png' };

let server, browser, base;
// A page that never gets ready fails its test instead of hanging the run.
const limit = { timeout: 60_000 };

before(async () => {
    server = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://x');
        let file = path.join(root, decodeURIComponent(url.pathname));
        if (!file.startsWith(root)) file = root;
        if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
        if (!fs.existsSync(file)) {
            res.writeHead(404).end();
            return;
        }
        res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
});

after(async () => {
    await browser?.close();
    server?.close();
});

async function open(context, address = base) {
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForSelector('body[data-ready]');
    return page;
}

const fields = (page) => page.evaluate(() =>
    Object.fromEntries(['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6', 'Edit7']
        .map((id) => [id, document.getElementById(id).value])));

// Everything the window shows of the work: fields, lists, banner.
const shown = (page) => page.evaluate(() => ({
    fields: ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6', 'Edit7'].map((id) => document.getElementById(id).value),
    list1: [...document.querySelectorAll('#ListBox1 > div')].map((e) => e.textContent),
    list2: [...document.querySelectorAll('#ListBox2 > div')].map((e) => e.textContent),
    banner: document.getElementById('Panel3').textContent,
    listsShown: !document.getElementById('lists').hidden,
}));

const banner = (page) => page.$eval('#Panel3', (e) => ({
    text: e.textContent, background: getComputedStyle(e).backgroundColor, colour: getComputedStyle(e).color,
}));

async function step(page, times = 1) {
    for (let i = 0; i < times; ++i) {
        await page.click('#Button1');
        await page.click('#Button3');
    }
}

/** The message dialog's text, closed with OK. */
async function message(page) {
    const dialog = page.locator('#message');
    await dialog.waitFor({ state: 'visible' });
    const text = await dialog.locator('.text').textContent();
    await dialog.locator('button').click();
    await dialog.waitFor({ state: 'hidden' });
    return text;
}

test('the first "1. Rechne" writes the defaults with the locale\'s separator', limit, async () => {
    for (const [locale, c, result] of [['de-DE', ['0,2', '0,8'], ['0,2', '0,8']], ['en-US', ['0.2', '0.8'], ['0.2', '0.8']]]) {
        const context = await browser.newContext({ locale });
        const page = await open(context);
        await page.click('#Button1');
        const f = await fields(page);
        assert.deepEqual([f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7], [...c, ...result, 'z^2+c'], locale);
        assert.equal(await page.$eval('#BKomma', (e) => e.textContent), c[0][1], locale);
        await context.close();
    }
});

test('transfers fill both lists; the banner turns white once the modulus passes 2', limit, async () => {
    const context = await browser.newContext({ locale: 'de-DE' });
    const page = await open(context);
    assert.equal(await page.isHidden('#lists'), true);
    await page.fill('#Edit3', '1');
    await page.fill('#Edit4', '0');
    await step(page, 2);
    assert.deepEqual(await banner(page), {
        text: 'Betrag ≤ 2 (Mandelbrotmenge: Für nmax=2 wird der Punkt c schwarz eingefärbt)',
        background: 'rgb(0, 0, 0)', colour: 'rgb(255, 255, 255)',
    });
    await step(page);
    assert.deepEqual(await banner(page), {
        text: 'Betrag > 2 (Mandelbrotmenge: Für nmax=3 wird der Punkt c weiß eingefärbt)',
        background: 'rgb(255, 255, 255)', colour: 'rgb(0, 0, 0)',
    });
    const s = await shown(page);
    assert.deepEqual(s.list1, ['z0 = 0 + i* 0', 'z1 = 1 + i* 0', 'z2 = 2 + i* 0', 'z3 = 5 + i* 0']);
    assert.deepEqual(s.list2, ['|z0| = 0', '|z1| = 1', '|z2| = 2', '|z3| = 5']);
    assert.deepEqual(s.fields.slice(0, 2), ['5', '0']);

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ListCsv')]);
    assert.equal(download.suggestedFilename(), 'Zahlenfolge.csv');
    const csv = fs.readFileSync(await download.path(), 'utf8').split('\n');
    assert.equal(csv[4], '3;5;0;5');

    await page.click('#reset1');
    assert.equal(await page.isHidden('#lists'), true);
    assert.deepEqual((await fields(page)).Edit3, '0,2');
    await context.close();
});

test('keys write at the formula\'s selection; a failed formula and a bad number give their messages', limit, async () => {
    const context = await browser.newContext({ locale: 'de-DE' });
    const page = await open(context);
    await page.$eval('#Edit7', (e) => { e.focus(); e.setSelectionRange(4, 5); });
    await page.click('#Bsqrt');
    assert.deepEqual(await page.$eval('#Edit7', (e) => [e.value, e.selectionStart, e.selectionEnd]), ['z^2+sqrt(', 9, 9]);
    await page.click('#Button1');
    assert.equal(await message(page), 'Fehler (Funktion oder Zahlen zu groß)');
    assert.equal(await page.$eval('#Edit7', (e) => getComputedStyle(e).backgroundColor), 'rgb(255, 0, 0)');
    await page.click('#BitBtn1');
    assert.equal(await page.$eval('#Edit7', (e) => [e.value, getComputedStyle(e).backgroundColor].join(' ')),
                 'z^2+c rgb(255, 255, 255)');

    await page.fill('#Edit1', 'abc');
    await page.click('#Button1');
    assert.equal(await message(page), '\'abc\' ist kein gültiger Gleitkommawert.');
    await context.close();
});

test('a copied link opens the same work elsewhere; a reload keeps it', limit, async () => {
    const context = await browser.newContext({ locale: 'de-DE' });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await open(context);
    await page.fill('#Edit7', 'z^3+c');
    await step(page, 3);
    await page.click('#Button1');
    const before = await shown(page);
    await page.click('#SitzungMenu');
    await page.click('#SitzungLink1');
    await page.locator('#toast.shown').waitFor();
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/#s=[A-Za-z0-9_-]+$/);

    const elsewhere = await browser.newContext({ locale: 'de-DE' });
    const opened = await open(elsewhere, link);
    assert.deepEqual(await shown(opened), before);
    assert.equal(await opened.evaluate(() => location.hash), '');
    await opened.waitForTimeout(400);
    await opened.reload();
    await opened.waitForSelector('body[data-ready]');
    assert.deepEqual(await shown(opened), before);
    await elsewhere.close();
    await context.close();
});

test('a saved session file opens elsewhere; a damaged one is named and changes nothing', limit, async () => {
    const context = await browser.newContext({ locale: 'de-DE' });
    const page = await open(context);
    await page.fill('#Edit4', '-0,8');
    await step(page, 2);
    const before = await shown(page);
    await page.click('#SitzungMenu');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#SitzungSpeichern1')]);
    assert.equal(download.suggestedFilename(), 'sitzung.orbitula');
    const saved = fs.readFileSync(await download.path());

    const elsewhere = await browser.newContext({ locale: 'de-DE' });
    const other = await open(elsewhere);
    await other.setInputFiles('#SitzungDatei', { name: 'sitzung.orbitula', mimeType: 'application/octet-stream', buffer: saved });
    await other.waitForFunction(() => document.querySelectorAll('#ListBox1 > div').length === 3);
    assert.deepEqual(await shown(other), before);

    await other.click('#reset1');
    const reset = await shown(other);
    const cut = saved.subarray(0, saved.length >> 1);
    await other.setInputFiles('#SitzungDatei', { name: 'halb.orbitula', mimeType: 'application/octet-stream', buffer: cut });
    assert.match(await message(other), /^Die Datei „halb\.orbitula“ konnte nicht geöffnet werden:\n./);
    assert.deepEqual(await shown(other), reset);
    await elsewhere.close();
    await context.close();
});

test('a damaged link says what is wrong and leaves the work as it was', limit, async () => {
    const context = await browser.newContext({ locale: 'de-DE' });
    const page = await open(context);
    await step(page, 2);
    const before = await shown(page);
    const notSession = Buffer.from('{"kein": "Sitzung"}').toString('base64url');
    for (const [fragment, reason] of [
        ['#s=%%%', 'Zeichen, die nicht dazugehören'],
        ['#s=AAAA', 'beschädigt'],
        ['#t=' + notSession, ''],
        // A small link that unpacks to more than any session link holds.
        ['#s=' + deflateRawSync(Buffer.alloc(70 << 20)).toString('base64url'), 'zu groß'],
    ]) {
        await page.evaluate((f) => { location.hash = f; }, fragment);
        const text = await message(page);
        assert.match(text, /^Der Link enthält keine Sitzung, die sich öffnen lässt:\n./, fragment);
        assert.ok(text.includes(reason), text);
        assert.deepEqual(await shown(page), before, fragment);
    }
    await context.close();
});

test('once the service worker runs, the page loads and computes offline', limit, async () => {
    const context = await browser.newContext({ locale: 'en-US' });
    const page = await open(context);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
        }
    });
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    await page.click('#Button1');
    const f = await fields(page);
    assert.deepEqual([f.Edit5, f.Edit6], ['0.2', '0.8']);
    await context.close();
});
