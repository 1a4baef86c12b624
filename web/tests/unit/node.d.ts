// The little of Node's test runner and assert module the unit tests use
// (the page's own packages bring no types for Node).
declare module 'node:test' {
    type Body = () => void | Promise<void>;
    export function test(name: string, body: Body): Promise<void>;
    export function describe(name: string, body: () => void): void;
}

declare module 'node:assert/strict' {
    function ok(value: unknown, message?: string): asserts value;
    namespace ok {
        function equal<T>(actual: unknown, expected: T, message?: string): asserts actual is T;
        function deepEqual<T>(actual: unknown, expected: T, message?: string): asserts actual is T;
        function match(text: string, pattern: RegExp, message?: string): void;
        function rejects(block: Promise<unknown> | (() => Promise<unknown>), error?: RegExp | object, message?: string): Promise<void>;
        function ok(value: unknown, message?: string): asserts value;
    }
    export default ok;
}
