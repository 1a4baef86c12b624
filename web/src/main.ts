// The page: loads the core and shows the workbench.
import { loadCore } from './core';

const core = await loadCore();
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal')?.value;
core.setSeparator(separator === ',' ? ',' : '.');
core.run('compute');
document.body.dataset.ready = 'true';
document.querySelector('#app')!.textContent = JSON.stringify(core.show());
