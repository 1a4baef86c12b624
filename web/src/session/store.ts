// The current session in the browser's storage, so that a reload or a tab
// opened again goes on where the work stopped.
const key = 'orbitula.sitzung';

export function storedSession(): string | null {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

let source: (() => string) | null = null;
let timer = 0;

function save(): void {
    clearTimeout(timer);
    const text = source?.();
    if (!text) return;
    try {
        localStorage.setItem(key, text);
    } catch {
        // Storage full or switched off: the work goes on, only a reload loses it.
    }
}

/** From now on the session that `text` gives is kept: after each change and when the page goes away. */
export function keepSession(text: () => string): void {
    source = text;
    addEventListener('pagehide', save);
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') save();
    });
}

/** Something changed: kept a moment after the last of a burst of changes. */
export function sessionChanged(): void {
    clearTimeout(timer);
    timer = window.setTimeout(save, 300);
}
