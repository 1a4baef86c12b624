// The picture panels of the page: c-plane, z-plane with the orbit, the Folge view.
import type { Core, View } from '../core';

/** What the panels need of the page. */
export interface PicturesHost {
    core: Core;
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
}

export function mountPictures(container: HTMLElement, host: PicturesHost): Pictures {
    void container;
    void host;
    return { state: () => ({ open: false }), restore: () => {}, show: () => {} };
}
