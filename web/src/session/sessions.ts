// The menu "Sitzung": open a session file, save one, copy a link that
// carries the session; and the session a link or the storage brings along.
import type { Bench } from '../app/bench';
import { download } from '../app/download';
import { showMessage, toast } from '../app/messages';
import type { Pictures } from '../pictures/index';
import { fragmentSession, isSessionFragment, sessionLink } from './link';
import { keepSession, sessionChanged, storedSession } from './store';

export class Sessions {
    constructor(private readonly bench: Bench, private readonly pictures: Pictures) {}

    text(): string {
        return this.bench.workbench.sessionSave(this.pictures.state());
    }

    /** Takes the session over; on an error says `what` and the reason, and the work stays as it was. */
    open(text: string, what: string): boolean {
        const opened = this.bench.workbench.sessionOpen(text);
        if ('error' in opened) {
            void showMessage('warning', `${what}\n${opened.error}`);
            return false;
        }
        this.bench.refresh();
        this.pictures.restore(opened.pictures);
        return true;
    }

    /** The session of the last visit, then the one in the address, which wins. */
    async start(): Promise<void> {
        const stored = storedSession();
        if (stored) this.open(stored, 'Die zuletzt bearbeitete Sitzung ließ sich nicht wiederherstellen:');
        await this.openLink();
        keepSession(() => this.text());
        this.bench.onChange(sessionChanged);
        addEventListener('hashchange', () => void this.openLink());
    }

    private async openLink(): Promise<void> {
        const hash = location.hash;
        if (!isSessionFragment(hash)) return;
        // The address forgets the link, so that a reload shows the work since, not the link again.
        history.replaceState(null, '', location.pathname + location.search);
        const what = 'Der Link enthält keine Sitzung, die sich öffnen lässt:';
        let text: string;
        try {
            text = await fragmentSession(hash);
        } catch (e) {
            void showMessage('warning', `${what}\n${(e as Error).message}`);
            return;
        }
        if (this.open(text, what)) sessionChanged();
    }

    mountMenu(): void {
        const menu = document.getElementById('Sitzung1')!;
        const toggle = document.getElementById('SitzungMenu')!;
        const items = menu.querySelector<HTMLElement>('.menu-items')!;
        const close = () => {
            items.hidden = true;
            toggle.setAttribute('aria-expanded', 'false');
        };
        toggle.addEventListener('click', () => {
            items.hidden = !items.hidden;
            toggle.setAttribute('aria-expanded', String(!items.hidden));
        });
        document.addEventListener('click', (e) => {
            if (!menu.contains(e.target as Node)) close();
        });
        menu.addEventListener('keydown', (e) => {
            if (e.key === 'Escape') close();
        });

        const file = document.getElementById('SitzungDatei') as HTMLInputElement;
        document.getElementById('SitzungOeffnen1')!.addEventListener('click', () => {
            close();
            file.click();
        });
        file.addEventListener('change', async () => {
            const chosen = file.files?.[0];
            file.value = '';
            if (!chosen) return;
            const what = `Die Datei „${chosen.name}“ konnte nicht geöffnet werden:`;
            let text: string;
            try {
                text = new TextDecoder('utf-8', { fatal: true }).decode(await chosen.arrayBuffer());
            } catch {
                void showMessage('warning', `${what}\nSie enthält keinen gültigen UTF-8-Text.`);
                return;
            }
            if (this.open(text, what)) sessionChanged();
        });
        document.getElementById('SitzungSpeichern1')!.addEventListener('click', () => {
            close();
            download('sitzung.orbitula', this.text(), 'application/x-orbitula');
        });
        document.getElementById('SitzungLink1')!.addEventListener('click', async () => {
            close();
            await this.copyLink();
        });
    }

    private async copyLink(): Promise<void> {
        const link = await sessionLink(this.text());
        if ('error' in link) {
            void showMessage('warning', link.error);
            return;
        }
        const url = location.origin + location.pathname + link.fragment;
        try {
            await navigator.clipboard.writeText(url);
            toast('Der Link zu dieser Sitzung ist in der Zwischenablage.');
        } catch {
            void showMessage('notice', `Der Browser hat die Zwischenablage verweigert. Der Link zu dieser Sitzung:\n${url}`);
        }
    }
}
