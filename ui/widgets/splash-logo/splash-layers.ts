// The SplashLogo's canvas work. The logo is split into two layers: the base
// keeps the accent and near-white pixels (the background art), the mark holds
// every other pixel (the dark strokes and the word mark). A frame shows the
// mark through a mask (a white stroke along the logo's path, dashed to the
// progress, and the word-mark band faded in at the end) over the base.

import type { PageState } from '../../client/page/page-types';
import { splashHeight, splashWidth } from './splash-progress';

export const splashStrokePath = 'M203 164 L52 164 L110 58 L178 132 L139 132 L111 88 L78 164';
export const splashDashLength = 548;
export const splashStrokeWidth = 44;
export const wordmarkBand = { x: 0, y: 176, width: 252, height: 57 } as const;

export function isAccentPixel(red: number, green: number, blue: number): boolean {
  const spread = Math.max(red, green, blue) - Math.min(red, green, blue);
  return green > 95 && blue > 80 && green >= red + 24 && blue >= red + 12 && spread > 24;
}

export function isNearWhitePixel(red: number, green: number, blue: number): boolean {
  const spread = Math.max(red, green, blue) - Math.min(red, green, blue);
  return red > 235 && green > 235 && blue > 235 && spread < 18;
}

/**
 * Splits logo pixels (RGBA) into the base and mark layers, in place of two
 * copies. One plain loop with both tests written out: calling them per pixel
 * made them hot enough for the script engine's top compiler tier, whose code
 * and working memory stayed with the page for one splash screen.
 */
export function splitSplashPixels(pixels: Uint8ClampedArray): { base: Uint8ClampedArray<ArrayBuffer>; mark: Uint8ClampedArray<ArrayBuffer> } {
  const base = new Uint8ClampedArray(pixels);
  const mark = new Uint8ClampedArray(pixels);
  const length = pixels.length;
  for (let i = 0; i < length; i += 4) {
    const red = pixels[i]!;
    const green = pixels[i + 1]!;
    const blue = pixels[i + 2]!;
    let kept = false;
    if (pixels[i + 3]! === 0) {
      kept = false;
    } else if (green >= red + 24 && blue >= red + 12) {
      // Red is the least channel here, so the spread is the larger of the
      // others less red; such a pixel is never near white.
      kept = green > 95 && blue > 80 && (green > red + 24 || blue > red + 24);
    } else if (red > 235 && green > 235 && blue > 235) {
      const high = red > green ? (red > blue ? red : blue) : green > blue ? green : blue;
      const low = red < green ? (red < blue ? red : blue) : green < blue ? green : blue;
      kept = high - low < 18;
    }
    if (kept) {
      mark[i + 3] = 0;
    } else {
      base[i] = 255;
      base[i + 1] = 255;
      base[i + 2] = 255;
      base[i + 3] = 255;
    }
  }
  return { base, mark };
}

export interface SplashLayers {
  base: HTMLCanvasElement;
  mark: HTMLCanvasElement;
}

function canvas(): HTMLCanvasElement {
  const element = document.createElement('canvas');
  element.width = splashWidth;
  element.height = splashHeight;
  return element;
}

// Every canvas of the logo is drawn in main memory ("will read frequently"):
// a logo this small gains nothing from the graphics processor, and drawing it
// there would start the page's whole accelerated canvas machinery (a
// graphics context and its compiled shaders) for one splash screen.
function context(element: HTMLCanvasElement): CanvasRenderingContext2D {
  const ctx = element.getContext('2d', { willReadFrequently: true });
  if (!ctx) throw new Error('no 2D canvas');
  return ctx;
}

/**
 * The two off-screen layers made from the loaded logo. Reading the pixels of
 * an image from another origin throws; the caller then shows the image itself.
 */
export function prepareSplashLayers(image: CanvasImageSource): SplashLayers {
  const layers: SplashLayers = { base: canvas(), mark: canvas() };
  // The base canvas reads the logo first: putting its own pixels back replaces them all.
  const baseContext = context(layers.base);
  baseContext.drawImage(image, 0, 0, splashWidth, splashHeight);
  const { base, mark } = splitSplashPixels(baseContext.getImageData(0, 0, splashWidth, splashHeight).data);
  baseContext.putImageData(new ImageData(base, splashWidth, splashHeight), 0, 0);
  context(layers.mark).putImageData(new ImageData(mark, splashWidth, splashHeight), 0, 0);
  return layers;
}

type LayerPage = Pick<PageState, 'storage'>;

// Split logos of a page, by the logo's address.
const keptLayers = (page: LayerPage): Map<string, SplashLayers> => page.storage('splash-logo-layers', () => new Map());

/** The layers kept for the logo at `url`, or null when it was not split in this page yet. */
export function keptSplashLayers(page: LayerPage, url: string): SplashLayers | null {
  return keptLayers(page).get(url) ?? null;
}

/**
 * The layers of the logo at `url`, split once per page and kept: a splash
 * drawn again (or a second one) takes them as they are.
 */
export function splashLayersOnce(page: LayerPage, url: string, image: CanvasImageSource): SplashLayers {
  let layers = keptLayers(page).get(url);
  if (!layers) {
    layers = prepareSplashLayers(image);
    keptLayers(page).set(url, layers);
  }
  return layers;
}

/**
 * Runs `work` once the coming frame is drawn: after that frame's animation
 * callbacks, in a task of its own. Answers the cancel.
 */
export function afterNextFrame(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
  };
}

function drawSplashMask(ctx: CanvasRenderingContext2D, progress: number, wordmark: number): void {
  ctx.strokeStyle = '#ffffff';
  ctx.fillStyle = '#ffffff';
  ctx.lineWidth = splashStrokeWidth;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  if (progress > 0) {
    ctx.setLineDash([splashDashLength * progress, splashDashLength]);
    ctx.stroke(new Path2D(splashStrokePath));
    ctx.setLineDash([]);
  }
  if (wordmark > 0) {
    ctx.globalAlpha = wordmark;
    ctx.fillRect(wordmarkBand.x, wordmarkBand.y, wordmarkBand.width, wordmarkBand.height);
    ctx.globalAlpha = 1;
  }
}

/**
 * Draws one frame on the visible canvas itself, with no canvas of its own in
 * between: the mask first, the mark kept where the mask is (source-in), then
 * the base under it (destination-over). That is the same arithmetic as the
 * mark cut by the mask and laid over the base, pixel for pixel.
 */
export function renderSplashFrame(target: HTMLCanvasElement, layers: SplashLayers, progress: number, wordmark: number, showWordmark: boolean): void {
  const ctx = context(target);
  ctx.clearRect(0, 0, splashWidth, splashHeight);
  if (progress >= 0.999 && (!showWordmark || wordmark >= 0.999)) {
    ctx.drawImage(layers.base, 0, 0);
    ctx.drawImage(layers.mark, 0, 0);
    return;
  }
  drawSplashMask(ctx, progress, wordmark);
  ctx.globalCompositeOperation = 'source-in';
  ctx.drawImage(layers.mark, 0, 0);
  ctx.globalCompositeOperation = 'destination-over';
  ctx.drawImage(layers.base, 0, 0);
  ctx.globalCompositeOperation = 'source-over';
}
