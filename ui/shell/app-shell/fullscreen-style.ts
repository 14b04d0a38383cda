// The style text of the fullscreen chrome's background.

import { isRecord, ownValue } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { PageState } from '../../client/page/page-state';
import { configAssetUrl } from '../../screen/language/config-assets';

const textOf = (value: unknown): string => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value));

export function fullscreenChrome(config: AppConfig): Record<string, unknown> {
  const fullscreen = isRecord(config.chrome) ? ownValue(config.chrome, 'fullscreen') : undefined;
  return isRecord(fullscreen) ? fullscreen : {};
}

export function fullscreenStyle(page: PageState, config: AppConfig): string {
  const background = ownValue(fullscreenChrome(config), 'background');
  if (!isRecord(background)) return '';
  const file = ownValue(background, 'file');
  const url = configAssetUrl(page, typeof file === 'string' ? file : '');
  const images = [textOf(ownValue(background, 'overlay')), url !== '' ? `url("${url}")` : ''].filter((entry) => entry !== '');
  const parts: string[] = [];
  const color = textOf(ownValue(background, 'color'));
  if (color !== '') parts.push(`background-color: ${color}`);
  if (images.length > 0) parts.push(`background-image: ${images.join(', ')}`);
  parts.push(`background-size: ${textOf(ownValue(background, 'size'))}`);
  parts.push(`background-position: ${textOf(ownValue(background, 'position'))}`);
  parts.push(`background-repeat: ${textOf(ownValue(background, 'repeat'))}`);
  return parts.join('; ');
}
