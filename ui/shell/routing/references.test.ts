import { describe, expect, it } from 'vitest';
import { collectAssetReferences, collectIconReferences } from './references';

const layout = {
  type: 'div',
  src: 'logo.png',
  background: { file: './bg.jpg' },
  params: { banner: '/banner.webp', title: 'Orders', count: 3 },
  children: [
    { type: 'Icon', name: 'lucide:ArrowRight', icon: 'lucide:home' },
    { type: 'button', icon: 'lucide:save', file: 'notes.txt' },
    { type: 'img', image: 'photo.gif', icon: 'plain.png' },
  ],
  child: { type: 'Icon', name: 'star.svg' },
  items: [{ type: 'span', icon: 'lucide:a--b' }],
};

describe('reference collectors', () => {
  it('collects the asset files a layout names, in walk order', () => {
    expect(collectAssetReferences(layout)).toEqual(['logo.png', './bg.jpg', '/banner.webp', 'photo.gif', 'plain.png']);
  });

  it('collects the "lucide:" icons a layout names', () => {
    expect(collectIconReferences(layout)).toEqual(['lucide:home', 'lucide:ArrowRight', 'lucide:save', 'lucide:save']);
  });

  it('gives nothing for a value that is no node', () => {
    expect(collectAssetReferences('logo.png')).toEqual([]);
    expect(collectIconReferences(null)).toEqual([]);
  });
});
