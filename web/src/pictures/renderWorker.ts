// A picture worker: its own instance of the module, rendering rows on request.
import { loadCore, type Picture } from '../core';
import type { RenderReply, RenderRequest } from './renderProtocol';

const ready = loadCore(new URL('./', self.location.href));
let separator = '';
/** By job, its phases' pictures, opened at their first rows. */
const open = new Map<number, (Picture | undefined)[]>();

self.onmessage = async (e: MessageEvent<RenderRequest>) => {
    const core = await ready;
    const request = e.data;
    if ('close' in request) {
        for (const picture of open.get(request.job) ?? []) picture?.close();
        open.delete(request.job);
        return;
    }
    const { job, phase, view, rowBegin, rowEnd } = request;
    if (request.separator !== separator) {
        separator = request.separator;
        core.setSeparator(request.separator);
    }
    const started = performance.now();
    const post = (reply: RenderReply, transfer: Transferable[] = []) =>
        (self as unknown as Worker).postMessage(reply, transfer);
    try {
        const pictures = open.get(job) ?? [];
        open.set(job, pictures);
        const picture = pictures[phase] ??= core.openPicture(view);
        const { rgba } = picture.rows(rowBegin, rowEnd - rowBegin);
        post({ job, rowBegin, rowEnd, ms: performance.now() - started, rgba }, [rgba.buffer]);
    } catch (error) {
        post({ job, rowBegin, rowEnd, ms: performance.now() - started, error: String((error as Error).message ?? error) });
    }
};
