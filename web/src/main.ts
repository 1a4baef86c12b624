// The page: loads the core, shows the main window and keeps the session.
import { Bench } from './app/bench';
import { mountForm } from './app/form';
import { mountListActions } from './app/lists';
import { mountMenu, showPicturesOpen } from './app/menu';
import { loadCore } from './core';
import { mountPictures } from './pictures/index';
import { Sessions } from './session/sessions';

const core = await loadCore();
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal')?.value;
core.setSeparator(separator === ',' ? ',' : '.');

const bench = new Bench(core.newWorkbench());
mountForm(bench, separator === ',' ? ',' : '.');
mountListActions(bench.workbench);

const picturesArea = document.getElementById('pictures')!;
picturesArea.hidden = true;
const pictures = mountPictures(picturesArea, {
    core,
    workbench: bench.workbench,
    view: () => bench.view(),
    edit: (lines) => bench.run(lines),
    onChange: (listener) => bench.onChange(listener),
});
mountMenu(bench, pictures, picturesArea);

const sessions = new Sessions(bench, pictures);
sessions.mountMenu();
await sessions.start();
showPicturesOpen((pictures.state() as { open?: boolean }).open === true, picturesArea);

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {
        // Without the worker the page still works, only not offline.
    });
}
document.body.dataset.ready = 'true';
