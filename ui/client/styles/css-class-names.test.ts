import { describe, expect, it } from 'vitest';
import { classNamesInCss } from './css-class-names';

describe('classNamesInCss', () => {
  it.each([
    ['plain and compound selectors', '.a{color:red}div.b>.c, .d:hover{margin:0}', ['a', 'b', 'c', 'd']],
    ['escaped names come back unescaped', '.md\\:flex{display:flex}.w-1\\/2{width:50%}.\\[\\&_svg\\]\\:size-4 svg{width:1rem}', ['md:flex', 'w-1/2', '[&_svg]:size-4']],
    ['rules inside layers and media queries', '@layer utilities{@media (min-width:40.5rem){.sm\\:p-2{padding:.5rem}}}', ['sm:p-2']],
    ['not numbers in declarations or at-rule preludes', '.p-1{padding:0.25rem;opacity:.5}@media (min-resolution:1.5dppx){.x{top:1.5px}}', ['p-1', 'x']],
    ['not keyframe steps', '@keyframes pulse{0%,12.5%{opacity:1}50%{opacity:.5}}.animate-pulse{animation:pulse 2s}', ['animate-pulse']],
    ['not comments or strings in declarations', '/* .gone{} */.kept::after{content:".no{"}.next{color:red}', ['kept', 'next']],
    ['nested rules after declarations', '.card{padding:1px; .title{font-weight:600} &.open{display:block}}', ['card', 'title', 'open']],
  ])('%s', (_name, css, names) => {
    expect([...classNamesInCss(css)].sort()).toEqual([...names].sort());
  });
});
