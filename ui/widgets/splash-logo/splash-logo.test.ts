import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPageState } from '../../client/page/page-state';
import {
  afterNextFrame,
  isAccentPixel,
  isNearWhitePixel,
  keptSplashLayers,
  prepareSplashLayers,
  renderSplashFrame,
  splashLayersOnce,
  splitSplashPixels,
} from './splash-layers';
import { clampProgress, effectiveProgress, percentText, splashDuration, splashRootStyle, wordmarkProgress } from './splash-progress';

describe('splash progress', () => {
  it.each([
    [0.5, 0.5], [-1, 0], [2, 1], [Number.NaN, 0], [Infinity, 0], ['0.5', 0], [null, 0],
  ])('clamps %j to %j', (value, clamped) => {
    expect(clampProgress(value)).toBe(clamped);
  });

  it.each([
    [0, 1600], ['fast', 1600], [Number.NaN, 1600], [-20, 1], [0.2, 1], [900, 900],
  ])('a duration of %j lasts %j ms', (value, ms) => {
    expect(splashDuration(value)).toBe(ms);
  });

  it('takes a numeric progress over the animation and fades the word mark in at the end', () => {
    expect(effectiveProgress(0.5, 0.9)).toBe(0.5);
    expect(effectiveProgress(null, 0.9)).toBe(0.9);
    expect(wordmarkProgress(0.5, true)).toBe(0);
    expect(wordmarkProgress(0.86, true)).toBeCloseTo(0.5);
    expect(wordmarkProgress(1, false)).toBe(0);
    expect(splashRootStyle(0.25, 'color: red')).toBe('--splash-logo-progress: 0.25; color: red');
    expect([percentText(0), percentText(0.505), percentText(1)]).toEqual(['0%', '51%', '100%']);
  });
});

describe('splash layers', () => {
  it('keeps accent and near-white pixels in the base and everything else in the mark', () => {
    const pixels = new Uint8ClampedArray([
      22, 184, 165, 255, // accent
      250, 250, 248, 255, // near white
      32, 40, 51, 255, // dark stroke
      22, 184, 165, 0, // invisible accent
    ]);
    expect(isAccentPixel(22, 184, 165)).toBe(true);
    expect(isNearWhitePixel(250, 250, 248)).toBe(true);
    expect(isNearWhitePixel(250, 230, 250)).toBe(false);
    const { base, mark } = splitSplashPixels(pixels);
    expect([...base]).toEqual([22, 184, 165, 255, 250, 250, 248, 255, 255, 255, 255, 255, 255, 255, 255, 255]);
    expect([...mark]).toEqual([22, 184, 165, 0, 250, 250, 248, 0, 32, 40, 51, 255, 22, 184, 165, 0]);
  });

  // The split written plainly from the two pixel tests.
  function splitByTests(pixels: Uint8ClampedArray): { base: Uint8ClampedArray; mark: Uint8ClampedArray } {
    const base = new Uint8ClampedArray(pixels);
    const mark = new Uint8ClampedArray(pixels);
    for (let i = 0; i < pixels.length; i += 4) {
      const [red, green, blue, alpha] = [pixels[i]!, pixels[i + 1]!, pixels[i + 2]!, pixels[i + 3]!];
      if (alpha > 0 && (isAccentPixel(red, green, blue) || isNearWhitePixel(red, green, blue))) mark[i + 3] = 0;
      else base.fill(255, i, i + 4);
    }
    return { base, mark };
  }

  const same = (a: Uint8ClampedArray, b: Uint8ClampedArray): boolean => Buffer.from(a.buffer).equals(Buffer.from(b.buffer));

  it.each([
    ['opaque', () => 255],
    ['at mixed alphas, invisible ones included', (index: number) => [0, 1, 128, 255][index % 4]!],
  ])('splits every colour as the two pixel tests do, %s', (_name, alphaAt) => {
    let differing = 0;
    for (let red = 0; red < 256; red++) {
      const pixels = new Uint8ClampedArray(256 * 256 * 4);
      for (let index = 0; index < 256 * 256; index++) {
        pixels[index * 4] = red;
        pixels[index * 4 + 1] = index >> 8;
        pixels[index * 4 + 2] = index & 255;
        pixels[index * 4 + 3] = alphaAt(index);
      }
      const split = splitSplashPixels(pixels);
      const expected = splitByTests(pixels);
      if (!same(split.base, expected.base) || !same(split.mark, expected.mark)) differing += 1;
    }
    expect(differing).toBe(0);
  });
});

describe('splash canvases', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  // Canvases whose contexts record the options asked for and count the pixel reads.
  function fakeCanvases() {
    const asked: unknown[] = [];
    let pixelReads = 0;
    const drawing = new Proxy(
      {},
      {
        get: (_target, name) => () => {
          if (name === 'getImageData') pixelReads += 1;
          return { data: new Uint8ClampedArray(4 * 252 * 233) };
        },
      },
    );
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(function (_kind: string, options?: unknown) {
      asked.push(options);
      return drawing as unknown as CanvasRenderingContext2D;
    } as typeof HTMLCanvasElement.prototype.getContext);
    vi.stubGlobal('ImageData', class { constructor(readonly data: Uint8ClampedArray) {} });
    vi.stubGlobal('Path2D', class {});
    return { asked, pixelReads: () => pixelReads };
  }

  it('draws every layer and frame in main memory, never on an accelerated canvas', () => {
    const { asked } = fakeCanvases();
    const layers = prepareSplashLayers(document.createElement('canvas'));
    renderSplashFrame(document.createElement('canvas'), layers, 0.5, 0, true);
    expect(asked.length).toBeGreaterThanOrEqual(3);
    expect(asked.every((options) => (options as { willReadFrequently?: boolean } | undefined)?.willReadFrequently === true)).toBe(true);
  });

  it('keeps two canvases per logo and draws each frame, finished or not, on the visible canvas alone', () => {
    fakeCanvases();
    const [logo, visible] = [document.createElement('canvas'), document.createElement('canvas')];
    const made = vi.spyOn(document, 'createElement');
    const layers = prepareSplashLayers(logo);
    expect(made.mock.calls.filter(([tag]) => tag === 'canvas')).toHaveLength(2);
    made.mockClear();
    for (const progress of [0, 0.5, 1]) renderSplashFrame(visible, layers, progress, progress, true);
    expect(made).not.toHaveBeenCalled();
  });

  it('splits a logo once per page and address, and keeps its layers for the next splash', () => {
    const { pixelReads } = fakeCanvases();
    const logo = document.createElement('canvas');
    const [page, other] = [createPageState(), createPageState()];
    expect(keptSplashLayers(page, 'blob:logo')).toBeNull();
    const layers = splashLayersOnce(page, 'blob:logo', logo);
    expect(splashLayersOnce(page, 'blob:logo', logo)).toBe(layers);
    expect(keptSplashLayers(page, 'blob:logo')).toBe(layers);
    expect(pixelReads()).toBe(1);
    splashLayersOnce(page, 'blob:new-logo', logo);
    splashLayersOnce(other, 'blob:logo', logo);
    expect(pixelReads()).toBe(3);
  });

  it('runs work after the coming frame has been drawn, not among its animation callbacks; a cancel stops it', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const done: string[] = [];
    afterNextFrame(() => done.push('split'));
    requestAnimationFrame(() => done.push('frame callback'));
    const cancel = afterNextFrame(() => done.push('cancelled'));
    cancel();
    vi.advanceTimersToNextFrame();
    expect(done).toEqual(['frame callback']);
    vi.runAllTimers();
    expect(done).toEqual(['frame callback', 'split']);
  });
});
