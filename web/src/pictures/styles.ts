// The panels' look, added to the page once.
const CSS = `
.orb-pictures { display: flex; flex-direction: column; gap: 6px; font: 13px system-ui, sans-serif; color: #222; }
.orb-pictures[hidden] { display: none; }
.orb-tools { display: flex; flex-wrap: wrap; align-items: center; gap: 6px 14px; }
.orb-tools label { display: inline-flex; align-items: center; gap: 4px; white-space: nowrap; }
.orb-tools input[type=number] { width: 6.5em; }
.orb-tools button, .orb-plane button { font: inherit; padding: 2px 10px; }
.orb-planes { display: flex; flex-wrap: wrap; gap: 10px; }
.orb-plane { flex: 1 1 280px; max-width: 480px; min-width: 0; display: flex; flex-direction: column; gap: 3px; }
.orb-plane header { display: flex; align-items: baseline; gap: 8px; min-height: 24px; }
.orb-plane header button { margin-left: auto; font-size: 12px; }
.orb-title { font-weight: bold; font-size: 14px; }
.orb-plane-z .orb-title { color: #008000; }
.orb-plane-c .orb-title { color: #0000e0; }
.orb-sequence .orb-title { color: #800000; }
.orb-sub { font-size: 12px; color: #444; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
.orb-box { position: relative; touch-action: none; cursor: crosshair; outline: none; width: 100%; aspect-ratio: 1 / 1; background: #808080; overflow: hidden; }
.orb-box canvas { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }
.orb-picture { image-rendering: pixelated; }
.orb-over { transform-origin: 0 0; }
.orb-box:focus-visible { outline: 2px solid #3a7bd5; outline-offset: -2px; }
.orb-progress { position: absolute; left: 0; right: 0; bottom: 0; height: 4px; background: rgba(0,0,0,0.35); pointer-events: none; }
.orb-progress > div { height: 100%; width: 0; background: #45b0ff; }
.orb-progress[hidden], .orb-message[hidden] { display: none; }
.orb-message { position: absolute; left: 8px; right: 8px; bottom: 10px; padding: 4px 8px; background: rgba(255,255,255,0.92);
               font-size: 12px; pointer-events: none; }
.orb-sequence canvas { display: block; width: 100%; height: 220px; }
.orb-sequence[hidden] { display: none; }
.orb-status { font-size: 12px; color: #333; min-height: 1.4em; overflow-wrap: anywhere; }
.orb-note { font-size: 12px; color: #6a4a00; }
.orb-note[hidden] { display: none; }
`;

export function addStyles(): void {
    if (document.getElementById('orb-pictures-style')) return;
    const style = document.createElement('style');
    style.id = 'orb-pictures-style';
    style.textContent = CSS;
    document.head.append(style);
}
