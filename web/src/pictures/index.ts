// The picture panels of the page: c-plane, z-plane with the orbit, the Folge view.
import type { Core, Members, View, Workbench } from '../core';
import { makeControls } from './controls';
import { drawArrows, drawAxes, drawCircle, drawCross, drawOrbit, drawStart } from './orbitOverlay';
import { defaultSettings, settingsJson, settingsOf, type PictureSettings } from './pictureState';
import { PlanePanel, type PanelSource } from './planePanel';
import { numberValue, separatorOf } from './numberText';
import { RenderPool } from './renderPool';
import { SequencePlot } from './sequencePlot';
import { addStyles } from './styles';

/** What the panels need of the page. */
export interface PicturesHost {
    core: Core;
    /** The page's workbench, whose lists the panels show. */
    workbench: Workbench;
    /** The main window's current view. */
    view(): View;
    /** Runs script lines on the page's core as a user's edit (e.g. "edit Edit3 0,25") and refreshes the page. */
    edit(lines: string): void;
    /** Called after every command that may have changed the view or the lists. */
    onChange(listener: () => void): void;
}

export interface Pictures {
    /** The session file's "pictures" object for the current state. */
    state(): object;
    /** Takes a session's "pictures" object over (null: the defaults, closed). */
    restore(pictures: object | null): void;
    /** Shows or hides the panels ("Bilder"). */
    show(open: boolean): void;
    /** Of each plane's last picture: ms until its first rows came and until its last (0: not yet). */
    timings?(): { z: { first: number; complete: number }; c: { first: number; complete: number } };
}

export interface PicturesOptions {
    /** The picture worker's script; default render-worker.js beside the page. */
    workerUrl?: string | URL;
    /** Number of workers; default one per core, at least 2. */
    workers?: number;
}

const HINT = 'Klick: Zahl in die Felder · Rad oder zwei Finger: zoomen · Ziehen: verschieben · Doppelklick: Übersicht';

const pointText = (name: string, re: string, im: string) =>
    `${name} = ${re}${im.startsWith('-') ? ` + i* (${im})` : ` + i* ${im}`}`;

export function mountPictures(container: HTMLElement, host: PicturesHost, options: PicturesOptions = {}): Pictures {
    addStyles();
    const core = host.core;
    let settings: PictureSettings = defaultSettings();
    let passed: Record<string, unknown> = {};
    let separator: '.' | ',' = separatorOf(core);
    let pool: RenderPool | null = null;
    let members: Members = { start: ['0', '0'], size: 0, members: [] };
    let view: View | null = null;

    const root = document.createElement('div');
    root.className = 'orb-pictures';
    root.hidden = true;
    container.append(root);

    const status = document.createElement('div');
    status.className = 'orb-status';
    status.textContent = HINT;
    const lazyPool = () => {
        pool ??= new RenderPool(options.workerUrl ?? new URL('render-worker.js', document.baseURI),
                                options.workers ?? Math.max(2, navigator.hardwareConcurrency || 2), () => separator);
        return pool;
    };
    const panelHost = (clicked: (re: string, im: string) => void) => ({
        core,
        get pool() { return lazyPool(); },
        separator: () => separator,
        clicked,
        status: (text: string) => { status.textContent = text; },
    });
    const overviewOf = (plane: 'c' | 'z', formula = '', startRe = '', startIm = '') =>
        (columns: number, rows: number) => core.overview(plane, formula, startRe, startIm, columns, rows);
    const clicked = (plane: 'c' | 'z') => (re: string, im: string) =>
        host.edit(core.clickLines(plane, host.view(), host.workbench.members(0x7fffffff).start, re, im));
    const z = new PlanePanel('z', 'z-Ebene', overviewOf('z'), panelHost(clicked('z')));
    const c = new PlanePanel('c', 'c-Ebene', overviewOf('c'), panelHost(clicked('c')));
    let cOverview = '';
    const sequence = new SequencePlot(core);

    const zeroStart = document.createElement('button');
    zeroStart.type = 'button';
    zeroStart.textContent = 'Start z = 0';
    zeroStart.title = 'Schreibt 0 in die z-Felder';
    zeroStart.addEventListener('click', () => host.edit('edit Edit1 0\nedit Edit2 0'));
    c.subtitle.after(zeroStart);
    for (const panel of [z, c]) {
        const save = document.createElement('button');
        save.type = 'button';
        save.textContent = 'PNG';
        save.title = 'Das Bild als PNG-Datei herunterladen';
        save.addEventListener('click', () => void download(panel));
        panel.element.querySelector('header')!.append(save);
    }

    const controls = makeControls({
        changed: (part) => {
            settings = { ...settings, ...part };
            follow();
        },
        overview: () => {
            z.showOverview();
            c.showOverview();
        },
    });
    const planes = document.createElement('div');
    planes.className = 'orb-planes';
    planes.append(z.element, c.element);
    root.append(controls.element, planes, sequence.element, status);

    z.overlay = (g, m) => {
        drawAxes(g, m);
        drawCircle(g, m);
        const first = members.members[0];
        const start = [numberValue(members.start[0], separator), numberValue(members.start[1], separator)] as [number, number];
        const unlisted = first !== undefined && (first[0] !== start[0] || first[1] !== start[1]);
        if (unlisted) drawStart(g, m, start, first);
        drawOrbit(g, m, members.members);
        drawArrows(g, m, members.members, separator);
    };
    c.overlay = (g, m) => {
        drawAxes(g, m);
        if (view) drawCross(g, m, numberValue(view.Edit3, separator), numberValue(view.Edit4, separator));
    };

    async function download(panel: PlanePanel): Promise<void> {
        const blob = await panel.png();
        if (!blob) return;
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = `orbitula-${panel.plane}-ebene.png`;
        a.click();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }

    // Everything the panels show follows the workbench; while hidden, nothing is computed.
    function follow(): void {
        if (!settings.open) return;
        separator = separatorOf(core);
        view = host.view();
        members = host.workbench.members(0);
        const palette = settings.blackWhite ? 'bw' : settings.palette;
        const common = { formula: view.Edit7, nmax: settings.nmax, palette, smooth: settings.smooth } as const;
        const [startRe, startIm] = members.start;
        // The coarse look again only where the formula or the start changed.
        const overview = `${view.Edit7}\n${startRe}\n${startIm}`;
        if (overview !== cOverview) c.setOverview(overviewOf('c', view.Edit7, startRe, startIm));
        cOverview = overview;
        z.setSource({ ...common, a: view.Edit3, b: view.Edit4 } satisfies PanelSource);
        c.setSource({ ...common, a: startRe, b: startIm } satisfies PanelSource);
        c.subtitle.textContent = `für ${pointText('Start z', startRe, startIm)}`;
        const startValue = [numberValue(startRe, separator), numberValue(startIm, separator)];
        zeroStart.hidden = startValue[0] === 0 && startValue[1] === 0;
        z.drawOverlay();
        c.drawOverlay();
        sequence.element.hidden = !settings.sequence;
        if (settings.sequence) sequence.setMembers(members.members);
    }
    host.onChange(follow);

    function apply(next: PictureSettings): void {
        settings = next;
        controls.show(settings);
        root.hidden = !settings.open;
        z.state = { ...settings.z };
        c.state = { ...settings.c };
        follow();
        z.setVisible(settings.open);
        c.setVisible(settings.open);
    }
    apply(settings);

    return {
        state: () => settingsJson({ ...settings, z: z.state, c: c.state }, passed),
        restore(pictures) {
            passed = pictures ? { ...(pictures as Record<string, unknown>) } : {};
            apply(settingsOf(pictures));
        },
        show(open) {
            if (open === settings.open) return;
            apply({ ...settings, open, z: z.state, c: c.state });
        },
        timings: () => ({ z: { ...z.timing }, c: { ...c.timing } }),
    };
}
