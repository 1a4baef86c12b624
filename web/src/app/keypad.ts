// The formula keypad: which key stands where and how it looks. What a key
// inserts is the core's business (`key NAME START LENGTH`).

/** Row by row as on the desktop: four narrow keys (or z, c, Reset) left, four function keys right. */
const rows: [string, string, string][][] = [
    [['Butz', 'z', 'var z wide'], ['Butc', 'c', 'var c wide'],
     ['Babs', 'abs', 'fn'], ['Bconj', 'conj', 'fn'], ['Bre', 're', 'fn'], ['Bim', 'im', 'fn']],
    [['Bplus', '+', 'op'], ['Bminus', '-', 'op'], ['Bmal', '*', 'op'], ['Bdurch', '/', 'op'],
     ['Bsin', 'sin', 'fn red'], ['Bcos', 'cos', 'fn red'], ['Btan', 'tan', 'fn red'], ['Bcotan', 'cotan', 'fn red']],
    [['Bhoch', '^', 'bracket'], ['Bklauf', '(', 'bracket'], ['Bklzu', ')', 'bracket'], ['BKomma', '', 'bracket'],
     ['Bsinh', 'sinh', 'fn red'], ['Bcosh', 'cosh', 'fn red'], ['Btanh', 'tanh', 'fn red'], ['Bcotanh', 'cotanh', 'fn red']],
    [['BitBtn1', 'Reset', 'reset'],
     ['Bsqrt', 'sqrt', 'fn'], ['Bsqr', 'sqr', 'fn'], ['Bexp', 'exp', 'fn red'], ['Bln', 'ln', 'fn red']],
];

const firstRight = new Set(['Babs', 'Bsin', 'Bsinh', 'Bsqrt']);

const spoken: Record<string, string> = { ',': 'Komma', '.': 'Punkt' };

/**
 * Fills the keypad. `press` gets the key's name; the reset button is one of
 * the keys here only for its place. The separator key shows the separator in force.
 */
export function buildKeypad(host: HTMLElement, separator: string, press: (name: string) => void, reset: () => void): void {
    for (const row of rows) {
        for (const [name, caption, look] of row) {
            const button = document.createElement('button');
            button.type = 'button';
            button.id = name;
            button.className = 'key ' + look + (firstRight.has(name) ? ' gap' : '');
            const text = caption || separator;
            if (name === 'BitBtn1') {
                button.innerHTML = '<svg viewBox="0 0 16 16" aria-hidden="true"><circle cx="8" cy="8" r="7.5" fill="#1c5fd1"/>' +
                    '<path d="M3.5 8 8 4v2.5h4.5v3H8V12z" fill="#fff"/></svg>';
                button.append(text);
                button.title = 'Setzt die Formel auf z^2+c zurück';
                button.addEventListener('click', reset);
            } else {
                button.textContent = text;
                button.setAttribute('aria-label', 'Taste ' + (spoken[text] ?? text));
                if (name === 'Butz') button.title = 'Funktionsgleichung...';
                button.addEventListener('click', () => press(name));
            }
            // A mouse press must leave the focus, and so the selection, in the formula field.
            button.addEventListener('mousedown', (e) => e.preventDefault());
            host.append(button);
        }
    }
}
