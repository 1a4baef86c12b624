// A picture worker: its own instance of the module, rendering rows on request.
import { loadCore, type PictureView } from '../core';

const ready = loadCore(new URL('./', self.location.href));

self.onmessage = async (e: MessageEvent<{ job: number; view: PictureView; rowBegin: number; rowEnd: number }>) => {
    const core = await ready;
    const { job, view, rowBegin, rowEnd } = e.data;
    try {
        const rgba = core.renderRows(view, rowBegin, rowEnd);
        (self as unknown as Worker).postMessage({ job, rowBegin, rowEnd, rgba }, [rgba.buffer]);
    } catch (error) {
        (self as unknown as Worker).postMessage({ job, rowBegin, rowEnd, error: String((error as Error).message ?? error) });
    }
};
