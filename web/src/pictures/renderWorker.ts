// A picture worker: its own instance of the module, rendering rows on request.
import { loadCore } from '../core';
import type { RenderReply, RenderRequest } from './renderProtocol';

const ready = loadCore(new URL('./', self.location.href));
let separator = '';

self.onmessage = async (e: MessageEvent<RenderRequest>) => {
    const core = await ready;
    const { job, view, rowBegin, rowEnd } = e.data;
    if (e.data.separator !== separator) {
        separator = e.data.separator;
        core.setSeparator(e.data.separator);
    }
    const started = performance.now();
    const post = (reply: RenderReply, transfer: Transferable[] = []) =>
        (self as unknown as Worker).postMessage(reply, transfer);
    try {
        const rgba = core.renderRows(view, rowBegin, rowEnd);
        post({ job, rowBegin, rowEnd, ms: performance.now() - started, rgba }, [rgba.buffer]);
    } catch (error) {
        post({ job, rowBegin, rowEnd, ms: performance.now() - started, error: String((error as Error).message ?? error) });
    }
};
