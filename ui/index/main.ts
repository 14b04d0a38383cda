import { mount } from 'svelte';
import './app.css';
import AppRoot from '../shell/AppRoot.svelte';
import { createPage } from './page';

// The page's state is made once, here, from the page's address and storage,
// and handed to the shell, which provides it to the components.
const page = createPage();

const target = document.getElementById('app');
if (target) mount(AppRoot, { target, props: { page } });
