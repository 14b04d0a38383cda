import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import AddedCalendar from './AddedCalendar.svelte';
import CarouselIndicator from './CarouselIndicator.svelte';
import { nextSnapIndex, slideLabel } from './carousel-indicator';
import FormLabel from './FormLabel.svelte';
import Slot from './Slot.svelte';
import IndicatorInCarousel from './test-fixtures/IndicatorInCarousel.svelte';
import SlotWithScreen from './test-fixtures/SlotWithScreen.svelte';

let mounted: Record<string, unknown>[] = [];

function render<P extends Record<string, unknown>>(component: Parameters<typeof mount<P, Record<string, unknown>>>[0], props: P) {
  const target = document.createElement('div');
  document.body.append(target);
  mounted.push(mount(component, { target, props }));
  flushSync();
  return target;
}

afterEach(() => {
  for (const instance of mounted) unmount(instance);
  mounted = [];
  document.body.innerHTML = '';
  vi.useRealTimers();
});

describe('Slot', () => {
  it.each([
    ['error wins over loading', { error: 'Screen "x" failed', loading: true, loadingText: 'Loading…' }, true, '<p class="text-sm text-[var(--app-danger)]">Screen "x" failed</p>'],
    ['loading text', { loading: true, loadingText: 'Loading…' }, true, '<p class="text-sm text-[var(--app-text-soft)]">Loading…</p>'],
    ['loading hides an earlier screen', { loading: true }, true, ''],
    ['the assigned screen', {}, true, '<span>screen</span>'],
    ['empty text', { emptyText: 'Nothing here' }, false, '<p class="text-sm text-[var(--app-text-soft)]">Nothing here</p>'],
    ['an empty box', {}, false, ''],
  ])('%s', (_, props, withScreen, inner) => {
    const target = render(withScreen ? SlotWithScreen : Slot, { name: 'main', class: 'p-2', ...props });
    const box = target.firstElementChild as HTMLElement;
    expect(box.dataset.slot).toBe('main');
    expect(box.className).toBe('p-2');
    expect(box.innerHTML.replace(/<!---->/g, '')).toBe(inner);
  });
});

describe('CarouselIndicator', () => {
  it.each([
    ['Go to slide {{slide_number}}', 0, 'Go to slide 1'],
    ['#{{index}}', 0, '#0'],
    ['#{{ index }} of {{ slide_number }}', 2, '#2 of 3'],
    ['{{slide_number}}/{{slide_number}}', 4, '5/5'],
  ])('labels %j for index %i as %j', (template, index, label) => {
    expect(slideLabel(template, index)).toBe(label);
  });

  it.each([
    [0, 3, 1],
    [2, 3, 0],
    [0, 1, 0],
    [0, 0, null],
  ])('advances from %i of %i to %j', (selected, count, next) => {
    expect(nextSnapIndex(selected, count)).toBe(next);
  });

  const current = (target: HTMLElement) =>
    [...target.querySelectorAll('button')].findIndex((button) => button.getAttribute('aria-current') === 'true');

  it('advances 0, 1, 2, 0 with autoNextMs and names buttons by the default label', () => {
    vi.useFakeTimers();
    const scrolls: number[] = [];
    const target = render(IndicatorInCarousel, { snaps: 3, scrolls, autoNextMs: 3000 });
    const buttons = [...target.querySelectorAll('button')];
    expect(buttons.map((b) => b.getAttribute('aria-label'))).toEqual(['Go to slide 1', 'Go to slide 2', 'Go to slide 3']);
    expect(buttons.map((b) => b.type)).toEqual(['button', 'button', 'button']);
    const seen = [current(target)];
    for (let tick = 0; tick < 3; tick++) {
      vi.advanceTimersByTime(3000);
      flushSync();
      seen.push(current(target));
    }
    expect(seen).toEqual([0, 1, 2, 0]);
    expect(buttons.filter((b) => b.hasAttribute('aria-current'))).toHaveLength(1);
  });

  it('with one slide scrolls to 0 on every tick; without autoNextMs it never scrolls', () => {
    vi.useFakeTimers();
    const one: number[] = [];
    render(IndicatorInCarousel, { snaps: 1, scrolls: one, autoNextMs: 500 });
    const idle: number[] = [];
    render(IndicatorInCarousel, { snaps: 3, scrolls: idle, autoNextMs: 0 });
    vi.advanceTimersByTime(1500);
    expect(one).toEqual([0, 0, 0]);
    expect(idle).toEqual([]);
  });

  it('merges the button classes, the later one winning, and scrolls on click', () => {
    const scrolls: number[] = [];
    const target = render(IndicatorInCarousel, {
      snaps: 2,
      scrolls,
      buttonClassName: 'h-2 w-2 bg-gray-300',
      activeButtonClassName: 'bg-teal-600',
      inactiveButtonClassName: 'opacity-60',
      buttonAriaLabel: '#{{index}}',
    });
    const [first, second] = [...target.querySelectorAll('button')];
    expect(first!.className).toBe('h-2 w-2 bg-teal-600');
    expect(second!.className).toBe('h-2 w-2 bg-gray-300 opacity-60');
    expect(first!.getAttribute('aria-label')).toBe('#0');
    second!.click();
    flushSync();
    expect(scrolls).toEqual([1]);
    expect(second!.getAttribute('aria-current')).toBe('true');
    expect(target.querySelector('[data-slot="carousel-indicators"]')).not.toBeNull();
  });

  it('fails outside a Carousel.Root', () => {
    expect(() => render(CarouselIndicator, {})).toThrow('<Carousel.Indicators/> must be used within a <Carousel.Root> component');
  });
});

describe('FormLabel', () => {
  it('is a label with the form-label slot, its class merged last and no `for` of its own', () => {
    const target = render(FormLabel, { class: 'text-lg', title: 'Name', id: 'name-label' });
    const label = target.querySelector('label')!;
    expect(label.dataset.slot).toBe('form-label');
    expect(label.className).toContain('data-[fs-error]:text-destructive');
    expect(label.className.endsWith('text-lg')).toBe(true);
    expect(label.title).toBe('Name');
    expect(label.id).toBe('name-label');
    expect(label.hasAttribute('for')).toBe(false);
  });
});

describe('AddedCalendar', () => {
  it('keeps two clicked days with selectionType "multiple" and reports the pack value', async () => {
    const { CalendarDate } = await import('@internationalized/date');
    const changes: unknown[] = [];
    const target = render(AddedCalendar, {
      selectionType: 'multiple',
      placeholder: new CalendarDate(2026, 3, 1),
      onValueChange: (value: unknown) => changes.push(value),
    });
    const day = (n: number) => target.querySelector<HTMLElement>(`[data-bits-day][data-value="2026-03-${String(n).padStart(2, '0')}"]`)!;
    day(4).click();
    flushSync();
    day(9).click();
    flushSync();
    expect(target.querySelectorAll('[data-bits-day][data-selected]')).toHaveLength(2);
    expect((changes.at(-1) as { toString(): string }[]).map(String)).toEqual(['2026-03-04', '2026-03-09']);
  });
});
