import { describe, expect, it } from 'vitest';
import { drawFrame, drawGrid } from './draw-frame';

const host = () => document.createElementNS('http://www.w3.org/2000/svg', 'g');
const at = { x1: 0, y1: 1.5, x2: 10, y2: 1.5 };
const down = { x1: 4, y1: 20, x2: 4, y2: 24 };

describe('frame drawing', () => {
  it('draws rules, ticks, tick labels and titles in that order, labels as text only', () => {
    const g = host();
    drawFrame(g, {
      rules: [at],
      ticks: [at, down],
      tickLabels: [{ x: 5, y: 20, dy: 7, anchor: 'middle', text: '<b>1,000</b>' }],
      titles: [{ x: -40, y: 60, dy: 7, anchor: 'middle', text: 'Sales', turned: true }],
    });
    expect([...g.children].map((child) => child.getAttribute('class'))).toEqual(['lc-rule-line', 'lc-axis-tick', 'lc-axis-tick-label', 'lc-axis-label']);
    expect(g.querySelector('.lc-axis-tick')?.getAttribute('d')).toBe('M0,1.5L10,1.5M4,20L4,24');
    const [label, title] = g.querySelectorAll('text');
    expect(label?.textContent).toBe('<b>1,000</b>');
    expect(label?.children).toHaveLength(0);
    expect(label?.hasAttribute('transform')).toBe(false);
    expect(title?.getAttribute('transform')).toBe('rotate(-90, -40, 60)');
  });

  it('leaves out a kind of line there is none of', () => {
    const g = host();
    drawFrame(g, { rules: [], ticks: [down], tickLabels: [], titles: [] });
    expect([...g.children].map((child) => child.getAttribute('class'))).toEqual(['lc-axis-tick']);
  });

  it('replaces what was drawn before', () => {
    const g = host();
    drawGrid(g, [at, at]);
    drawGrid(g, [at]);
    expect(g.outerHTML).toBe('<g><path class="lc-grid-line" d="M0,1.5L10,1.5" fill="none"></path></g>');
    drawGrid(g, []);
    expect(g.childElementCount).toBe(0);
  });
});
