// Chromium for the page's end-to-end tests: Debian's /usr/bin/chromium driven
// by playwright-core, headless, nothing fetched from outside.
//
//   const browser = await launchBrowser();
//   await withPage(browser, async (page, context) => { ... });   // fresh storage per call
//   await browser.close();
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.QUILL_CHROMIUM ?? '/usr/bin/chromium';

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

/**
 * Runs fn with a page in a new browser context (its own storage and
 * IndexedDB). Page errors are collected in page.errors; a test may assert
 * they are empty.
 */
export async function withPage(browser, fn) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    return await fn(page, context);
  } finally {
    await context.close();
  }
}
