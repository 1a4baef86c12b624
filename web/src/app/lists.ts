// The sequence and modulus lists, and the table out of both for the
// clipboard and as a CSV file (the texts come from the core).
import type { Workbench } from '../core';
import { download } from './download';
import { showMessage, toast } from './messages';

const shown = new WeakMap<HTMLElement, readonly string[]>();

/** Shows the entries; appends where the list only grew, so its scroll position stays. */
export function showList(list: HTMLElement, entries: readonly string[], visible: boolean): void {
    list.hidden = !visible;
    const before = shown.get(list) ?? [];
    if (before === entries) return;
    let same = 0;
    while (same < before.length && same < entries.length && before[same] === entries[same]) ++same;
    if (same < before.length) {
        list.replaceChildren();
        same = 0;
    }
    const rows = document.createDocumentFragment();
    for (let i = same; i < entries.length; ++i) {
        const row = document.createElement('div');
        row.setAttribute('role', 'listitem');
        row.textContent = entries[i];
        rows.append(row);
    }
    list.append(rows);
    shown.set(list, entries);
}

export function mountListActions(workbench: Workbench): void {
    document.getElementById('ListCopy')!.addEventListener('click', async () => {
        const tsv = workbench.sequenceTable('tsv');
        const html = workbench.sequenceTable('html');
        try {
            if (typeof ClipboardItem === 'function') {
                await navigator.clipboard.write([new ClipboardItem({
                    'text/plain': new Blob([tsv], { type: 'text/plain' }),
                    'text/html': new Blob([html], { type: 'text/html' }),
                })]);
            } else {
                await navigator.clipboard.writeText(tsv);
            }
            toast('Die Zahlenfolge ist in der Zwischenablage.');
        } catch {
            void showMessage('warning', 'Der Browser hat den Zugriff auf die Zwischenablage verweigert.');
        }
    });
    document.getElementById('ListCsv')!.addEventListener('click', () => {
        download('Zahlenfolge.csv', workbench.sequenceTable('csv'), 'text/csv;charset=utf-8');
    });
}
