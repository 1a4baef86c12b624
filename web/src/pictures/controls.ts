// The row of controls above the planes: nmax, black/white, the palette,
// smooth colouring, the Folge view and the return to the overview.
import { MAX_NMAX, PALETTES, type PaletteName, type PictureSettings } from './pictureState';

export interface Controls {
    element: HTMLElement;
    /** Shows these settings without reporting a change. */
    show(s: PictureSettings): void;
}

export interface ControlsHost {
    changed(part: Partial<PictureSettings>): void;
    overview(): void;
}

export function makeControls(host: ControlsHost): Controls {
    const element = document.createElement('div');
    element.className = 'orb-tools';
    element.innerHTML = `
        <label>nmax <input type="number" name="nmax" min="1" max="${MAX_NMAX}" step="1" inputmode="numeric"></label>
        <label><input type="checkbox" name="blackWhite"> schwarz/weiß</label>
        <select name="palette" title="Die Farben der Schritte"></select>
        <label title="Farben ohne Stufen: der Schritt und ein Bruchteil aus dem letzten Betrag"><input type="checkbox" name="smooth"> stufenlos</label>
        <label title="|z| über n für die Glieder der Listen"><input type="checkbox" name="sequence"> Folge</label>
        <button type="button" name="overview" title="Beide Ebenen wieder in der Übersicht">Übersicht</button>`;
    const get = <T extends HTMLElement>(name: string) => element.querySelector(`[name=${name}]`) as T;
    const nmax = get<HTMLInputElement>('nmax');
    const blackWhite = get<HTMLInputElement>('blackWhite');
    const palette = get<HTMLSelectElement>('palette');
    const smooth = get<HTMLInputElement>('smooth');
    const sequence = get<HTMLInputElement>('sequence');
    for (const [value, text] of PALETTES) palette.add(new Option(text, value));
    let shownNmax = 0;

    // One new picture per number, not per digit: on "change" (Enter, leaving the field, the arrows).
    nmax.addEventListener('change', () => {
        const n = Number(nmax.value);
        if (Number.isInteger(n) && n >= 1 && n <= MAX_NMAX) {
            shownNmax = n;
            host.changed({ nmax: n });
        } else {
            nmax.value = String(shownNmax);
        }
    });
    blackWhite.addEventListener('change', () => {
        palette.disabled = blackWhite.checked;
        host.changed({ blackWhite: blackWhite.checked });
    });
    palette.addEventListener('change', () => host.changed({ palette: palette.value as PaletteName }));
    smooth.addEventListener('change', () => host.changed({ smooth: smooth.checked }));
    sequence.addEventListener('change', () => host.changed({ sequence: sequence.checked }));
    get<HTMLButtonElement>('overview').addEventListener('click', () => host.overview());

    return {
        element,
        show(s) {
            shownNmax = s.nmax;
            nmax.value = String(s.nmax);
            blackWhite.checked = s.blackWhite;
            palette.value = s.palette;
            palette.disabled = s.blackWhite;
            smooth.checked = s.smooth;
            sequence.checked = s.sequence;
        },
    };
}
