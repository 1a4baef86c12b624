// The picture workers: one per core, shared by the panels, each a Web Worker
// with its own instance of the module.
import type { RenderReply } from './renderProtocol';
import { RenderScheduler } from './renderScheduler';

export class RenderPool extends RenderScheduler {
    constructor(url: string | URL, size: number, separator: () => '.' | ',') {
        super((replied, broke) => {
            const worker = new Worker(url);
            worker.onmessage = (e: MessageEvent<RenderReply>) => replied(e.data);
            worker.onerror = (e) => {
                e.preventDefault();
                broke();
            };
            return { post: (request) => worker.postMessage(request), terminate: () => worker.terminate() };
        }, size, separator);
    }
}
