import { mount } from 'svelte';
import './app.css';
import { createPageState, installPageState } from '../client/page/page-state';
import AppRoot from '../shell/AppRoot.svelte';

// The page's state is made once, here, from the page's address and storage.
installPageState(createPageState());

const target = document.getElementById('app');
if (target) mount(AppRoot, { target });
