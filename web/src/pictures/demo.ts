// A page of its own for trying the panels without the main page: the fields,
// the two steps and the lists in plain form, the panels below.
import { loadCore } from '../core';
import { mountPictures } from './index';

const params = new URLSearchParams(location.search);
const core = await loadCore();
core.setSeparator(params.get('sep') === ',' ? ',' : '.');
const workbench = core.newWorkbench();
workbench.run('compute');
const listeners: (() => void)[] = [];
const main = document.querySelector<HTMLElement>('#main')!;
const refresh = () => {
    const v = workbench.show();
    for (const name of ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit7'] as const) {
        main.querySelector<HTMLInputElement>(`[name=${name}]`)!.value = v[name];
    }
    main.querySelector('#lists')!.textContent = v.ListBox1.slice(-8).join('\n');
    const banner = main.querySelector<HTMLElement>('#banner')!;
    banner.textContent = v.Panel3Visible ? v.Panel3 : '';
    banner.style.background = v.Panel3Color;
    banner.style.color = v.Panel3FontColor;
    for (const l of listeners) l();
};
const host = {
    core,
    workbench,
    view: () => workbench.show(),
    edit: (lines: string) => { workbench.run(lines); refresh(); },
    onChange: (l: () => void) => { listeners.push(l); },
};
for (const input of main.querySelectorAll<HTMLInputElement>('input')) {
    input.addEventListener('change', () => host.edit(`edit ${input.name} ${input.value}`));
}
const commands: Record<string, string> = { compute: 'compute', transfer: 'transfer', auto: 'auto', reset: 'reset-all' };
for (const button of main.querySelectorAll<HTMLButtonElement>('button')) {
    button.addEventListener('click', () => { workbench.run(commands[button.name]); refresh(); });
}
const workers = Number(params.get('workers')) || undefined;
const pictures = mountPictures(document.querySelector('#pictures')!, host, { workers });
pictures.show(true);
refresh();
Object.assign(globalThis, { orbitula: { core, workbench, host, pictures, refresh } });
document.body.dataset.ready = 'true';
