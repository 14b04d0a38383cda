// One instance of every family of the component pack on one page, for the
// browser and desktop tests and for looking at the pack in both themes.
// Built by e2e/support/pack-gallery.mjs; never part of the page build.
import { mount } from 'svelte';
import '../../index/app.css';
import { styleScreenClasses } from '../../client/styles';
import { builtClassNames } from '../../client/styles/built-classes';
import { createPage } from '../../index/page';
import { pageContexts } from '../../shell/page-contexts';
import Gallery from './Gallery.svelte';

declare global {
  interface Window {
    /** For the tests: feeds a screen's classes to the run-time class sheet. */
    __styleScreenClasses: (screen: unknown) => Promise<void>;
    /** For the tests: the classes the page's built sheet styles. */
    __builtClassNames: () => Set<string>;
  }
}

const page = createPage();
window.__styleScreenClasses = (screen) => styleScreenClasses(page, screen);
window.__builtClassNames = () => builtClassNames(document);

const target = document.createElement('div');
target.id = 'pack-gallery';
document.body.replaceChildren(target);
mount(Gallery, { target, context: pageContexts(page) });
