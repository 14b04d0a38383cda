// The run-time class sheet for bench/page-pack.mjs, on one global.
import { collectClassCandidates, createRuntimeClassSheet } from '../ui/client/styles';
import { createTailwindCompiler } from '../ui/client/styles/tailwind-compiler';
import { relatedBuiltClasses } from '../ui/client/styles/class-families';

declare global {
  interface Window {
    __styleBench: Record<string, unknown>;
  }
}

window.__styleBench = { collectClassCandidates, createRuntimeClassSheet, createTailwindCompiler, relatedBuiltClasses };
