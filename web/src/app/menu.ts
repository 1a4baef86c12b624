// The menu bar's commands besides "Sitzung".
import type { Pictures } from '../pictures/index';
import type { Bench } from './bench';

export function mountMenu(bench: Bench, pictures: Pictures, picturesArea: HTMLElement): void {
    document.getElementById('reset1')!.addEventListener('click', () => bench.run('reset-all'));
    document.getElementById('Automatischbertragen1')!.addEventListener('click', () => bench.run('auto'));
    // The help page is part of the page's files, so it opens offline too; nothing is said when it cannot.
    document.getElementById('Hilfe1')!.addEventListener('click', () => {
        window.open(new URL('help/tutorial/f_you.html', location.href).href, '_blank', 'noopener');
    });
    const bilder = document.getElementById('Bilder1')!;
    bilder.addEventListener('click', () => {
        const open = bilder.getAttribute('aria-pressed') !== 'true';
        bilder.setAttribute('aria-pressed', String(open));
        picturesArea.hidden = !open;
        pictures.show(open);
        if (open) picturesArea.scrollIntoView({ behavior: 'smooth', block: 'start' });
    });
}

/** After a session brought its pictures along: the button shows whether they are open. */
export function showPicturesOpen(open: boolean, picturesArea: HTMLElement): void {
    document.getElementById('Bilder1')!.setAttribute('aria-pressed', String(open));
    picturesArea.hidden = !open;
}
