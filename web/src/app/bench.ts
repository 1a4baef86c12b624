// The page's side of the workbench: every user action becomes script lines
// for the core, and the core's view afterwards is what the page shows.
import type { Said, View, Workbench } from '../core';
import { showMessage } from './messages';

export class Bench {
    private current: View;
    private readonly listeners: (() => void)[] = [];

    constructor(readonly workbench: Workbench) {
        this.current = workbench.show();
    }

    view(): View {
        return this.current;
    }

    /** Runs the lines, refreshes every listener, then shows what they said, over the new state. */
    run(lines: string): void {
        const said = this.workbench.run(lines);
        this.refresh();
        tell(said);
    }

    /** A user's edit of a field, as the desktop passes each change on. */
    edit(field: string, text: string): void {
        // A line break would end the script line; a single-line field has none, a paste is cut at it.
        this.run(`edit ${field} ${text.split(/[\r\n]/)[0]}`);
    }

    refresh(): void {
        // Only the entries the page does not have yet: a list of many thousand members would
        // otherwise be written, sent and compared whole after every click.
        const had = this.current as View & { ListsGeneration?: string };
        const next = this.workbench.viewFrom(had.ListBox1.length, had.ListBox2.length, had.ListsGeneration ?? '');
        const [from1, from2] = next.ListsFrom;
        if (from1 > 0) next.ListBox1 = had.ListBox1.slice(0, from1).concat(next.ListBox1);
        if (from2 > 0) next.ListBox2 = had.ListBox2.slice(0, from2).concat(next.ListBox2);
        this.current = next;
        for (const listener of this.listeners) listener();
    }

    onChange(listener: () => void): void {
        this.listeners.push(listener);
    }
}

function tell(said: Said[]): void {
    for (const s of said) {
        if (s.notice !== undefined) void showMessage('notice', s.notice);
        else if (s.error !== undefined) void showMessage('error', s.error);
        else if (s.bad !== undefined) void showMessage('error', s.bad.trim());
    }
}
