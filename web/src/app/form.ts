// The main window: shows the core's view in the controls and passes the
// user's edits and clicks on as script lines.
import type { View } from '../core';
import type { Bench } from './bench';
import { drawConnectors } from './connectors';
import { buildKeypad } from './keypad';
import { showList } from './lists';

const editable = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit7'] as const;
const touch = matchMedia('(pointer: coarse)');

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export function mountForm(bench: Bench, separator: string): void {
    const formula = byId<HTMLInputElement>('Edit7');
    for (const id of [...editable, 'Edit5', 'Edit6']) {
        const input = byId<HTMLInputElement>(id);
        input.autocomplete = 'off';
        input.spellcheck = false;
        input.setAttribute('autocapitalize', 'off');
        input.setAttribute('autocorrect', 'off');
    }
    for (const id of editable) {
        const input = byId<HTMLInputElement>(id);
        input.addEventListener('input', () => bench.edit(id, input.value));
    }

    buildKeypad(byId('keypad'), separator, (name) => {
        const had = document.activeElement === formula;
        const before = formula.value;
        const start = formula.selectionStart ?? before.length;
        const length = (formula.selectionEnd ?? start) - start;
        bench.run(`key ${name} ${start} ${length}`);
        // The key's text is what the field grew by, plus what it replaced.
        const caret = start + formula.value.length - before.length + length;
        // On a touch screen a focus would bring the on-screen keyboard up.
        if (had || !touch.matches) formula.focus({ preventScroll: true });
        formula.setSelectionRange(caret, caret);
    }, () => bench.run('reset'));

    byId('Button1').addEventListener('click', () => bench.run('compute'));
    byId('Button3').addEventListener('click', () => bench.run('transfer'));

    const render = () => show(bench.view());
    bench.onChange(render);
    render();
    new ResizeObserver(() => drawConnectors(bench.view())).observe(byId('Form2'));
}

function show(view: View): void {
    for (const id of ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Edit6'] as const) {
        const input = byId<HTMLInputElement>(id);
        if (input.value !== view[id]) input.value = view[id];
    }
    const formula = byId<HTMLInputElement>('Edit7');
    if (formula.value !== view.Edit7) {
        formula.value = view.Edit7;
        // As the native edit control does: a new text puts the caret at the start.
        formula.setSelectionRange(0, 0);
    }
    formula.style.backgroundColor = view.Edit7Color;

    showList(byId('ListBox1'), view.ListBox1, view.ListBox1Visible);
    showList(byId('ListBox2'), view.ListBox2, view.ListBox2Visible);
    byId('Panel1').hidden = !view.Panel1Visible;
    byId('Panel2').hidden = !view.Panel2Visible;
    const banner = byId('Panel3');
    if (banner.textContent !== view.Panel3) banner.textContent = view.Panel3;
    banner.style.backgroundColor = view.Panel3Color;
    banner.style.color = view.Panel3FontColor;
    banner.hidden = !view.Panel3Visible;
    byId('listActions').hidden = !view.ListBox1Visible;

    // The narrow window shows the left part only; the wide one the lists too.
    const wide = view.WindowWidth > 400;
    byId('Form2').classList.toggle('wide', wide);
    byId('lists').hidden = !(view.ListBox1Visible || view.ListBox2Visible || view.Panel3Visible);
    drawConnectors(view);
}
