// The message dialog (the desktop's notice and error box): modal, one "OK";
// messages that arrive while one is open wait their turn.

export type MessageKind = 'notice' | 'error' | 'warning';

const queue: { kind: MessageKind; text: string; done: () => void }[] = [];
let showing = false;

function next(): void {
    const item = queue.shift();
    if (!item) {
        showing = false;
        return;
    }
    showing = true;
    const dialog = document.querySelector<HTMLDialogElement>('#message')!;
    dialog.dataset.kind = item.kind;
    dialog.querySelector('.text')!.textContent = item.text;
    dialog.addEventListener('close', () => {
        item.done();
        next();
    }, { once: true });
    dialog.showModal();
    dialog.querySelector<HTMLButtonElement>('button')!.focus();
}

/** Shows text; resolves once the user has closed it. */
export function showMessage(kind: MessageKind, text: string): Promise<void> {
    return new Promise((resolve) => {
        queue.push({ kind, text, done: resolve });
        if (!showing) next();
    });
}

let toastTimer = 0;

/** A short confirmation that goes by itself ("Link kopiert."). */
export function toast(text: string): void {
    const el = document.querySelector<HTMLElement>('#toast')!;
    el.textContent = text;
    el.classList.add('shown');
    clearTimeout(toastTimer);
    toastTimer = window.setTimeout(() => el.classList.remove('shown'), 2500);
}
